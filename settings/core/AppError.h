#pragma once
#include <QString>
#include <stdexcept>

// An error that a handler lets go: the window's dispatcher shows its message
// the way the default error report does, and the program carries on.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
private:
    QString m_message;
};

// A statement that failed. On MySQL it carries the error number that the
// server (or its client library) gave beside the message; 0 on SQLite.
class DbError : public AppError {
public:
    explicit DbError(const QString &message, int serverError = 0)
        : AppError(message), m_serverError(serverError) {}
    int serverError() const { return m_serverError; }
private:
    int m_serverError;
};

// A write that waited for rows or a table that another desk holds, until the
// server gave it up, or that the server chose as a deadlock's victim: nothing
// of it was written.
class DbLockedError : public DbError {
public:
    using DbError::DbError;
};

// The connection was lost while a write ran: whether the server stored it is
// not known (see Database::writeOutcomeUnknown).
class DbOutcomeUnknownError : public DbError {
public:
    using DbError::DbError;
};

class SettingsError : public AppError {
public:
    using AppError::AppError;
};

// A settings value that cannot be stored as one line of the settings file.
class LineBreakError : public SettingsError {
public:
    using SettingsError::SettingsError;
};
