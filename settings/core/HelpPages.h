#pragma once
#include <QUrl>
#include <functional>

// The online instructions pages, one per language. Their addresses are
// settings: [Help] PageGreek= and PageEnglish= in the settings file, with a
// built-in address for each that the hotel replaces with its own.
namespace HelpPages {

extern const char *const DefaultGreek;
extern const char *const DefaultEnglish;

// The page of the language, read from the settings file at each call.
QUrl address(bool greek);

// Opens the page in the default web browser; whether that worked is not told.
void open(const QUrl &page);
// For tests: an opener in place of the browser; an empty function returns to
// the browser.
void setOpener(std::function<void(const QUrl &)> opener);

}
