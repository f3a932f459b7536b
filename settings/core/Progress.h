#pragma once
#include <QString>

// Long work reports how far it has come: the window shows it once the work
// lasts more than a moment and stays painted meanwhile. The core classes see
// only this interface; the windows give the dialog behind it.
class Progress {
public:
    virtual ~Progress() = default;
    // Work of `steps` steps begins; text says what it is.
    virtual void begin(const QString &text, int steps) = 0;
    // `done` of the steps are done. Called again with the same count during a
    // long step, so that the window is painted.
    virtual void advance(int done) = 0;
    virtual void end() = 0;

    // Reports nowhere.
    static Progress &none();
};

// Ends the work's progress however the work ends.
class ProgressScope {
public:
    ProgressScope(Progress &progress, const QString &text, int steps)
        : m_progress(progress)
    {
        m_progress.begin(text, steps);
    }
    ~ProgressScope() { m_progress.end(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    void advance(int done) { m_progress.advance(done); }

private:
    Progress &m_progress;
};
