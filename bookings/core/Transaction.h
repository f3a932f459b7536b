#pragma once
#include "Database.h"

// Runs work in one transaction on db: committed when it ends, rolled back when
// anything in it (the commit included) throws; the error then goes on to the caller.
template <typename Work>
void inTransaction(Database &db, Work &&work)
{
    db.transaction();
    try {
        work();
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}
