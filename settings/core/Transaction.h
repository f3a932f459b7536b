#pragma once
#include "AppError.h"
#include "Database.h"

// Runs work in a transaction that start begins on db: committed when it ends,
// rolled back when anything in it (the commit included) throws; the error then
// goes on to the caller. A transaction that the MySQL server rolled back as a
// deadlock's victim is run again from its start, a few times after a short
// pause, before its error goes on: work is called once per try, so it must
// read what it needs inside and keep nothing from an earlier try.
template <typename Work>
void inTransactionStartedBy(Database &db, void (Database::*start)(), Work &&work)
{
    for (int tries = 1;; ++tries) {
        (db.*start)();
        try {
            work();
            db.commit();
            return;
        } catch (const DbError &e) {
            db.rollback();
            if (!Database::isDeadlockVictim(e) || tries >= Database::DeadlockTries)
                throw;
        } catch (...) {
            db.rollback();
            throw;
        }
        Database::pauseAfterDeadlock();
    }
}

// Runs work in one transaction on db (see inTransactionStartedBy).
template <typename Work>
void inTransaction(Database &db, Work &&work)
{
    inTransactionStartedBy(db, &Database::transaction, std::forward<Work>(work));
}

// The same in a transaction that holds the write lock from its start (see
// Database::writeTransaction): for work that reads rows and then changes them,
// so that a second desk doing it at the same time waits and reads the result.
template <typename Work>
void inWriteTransaction(Database &db, Work &&work)
{
    inTransactionStartedBy(db, &Database::writeTransaction, std::forward<Work>(work));
}
