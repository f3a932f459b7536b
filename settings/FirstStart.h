#pragma once

class QWidget;

// The first start, when the settings file names no engine yet: asks for the
// language and the engine, has a MySQL database set up when that is chosen,
// and stores the choices and the connection in the settings file. The
// globals hold the choices afterwards, whatever the outcome.
class FirstStart {
public:
    enum class Outcome {
        Cancelled,   // the first-start dialog or the MySQL set-up ended without a database
        NotSaved,    // the settings file could not be written (reported); the next start asks again
        Saved,       // the connection is stored and can be opened
    };

    static Outcome run(QWidget *owner);
};
