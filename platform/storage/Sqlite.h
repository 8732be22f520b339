#pragma once
// The SQLite helpers in one include: Database, Statement, Transaction, escapeLike.
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteStatement.h"
#include "platform/storage/SqliteTransaction.h"
