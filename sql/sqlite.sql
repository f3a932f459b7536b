CREATE TABLE rooms (
  room_number TEXT NOT NULL PRIMARY KEY,
  room_pax INTEGER NOT NULL DEFAULT 0,
  book_pax INTEGER NOT NULL DEFAULT 0,
  book_baby INTEGER NOT NULL DEFAULT 0,
  double_bed INTEGER NOT NULL DEFAULT 0,
  arrival REAL NOT NULL DEFAULT 0,
  departure REAL NOT NULL DEFAULT 0
);
CREATE TABLE cleaning (
  action_id INTEGER PRIMARY KEY AUTOINCREMENT,
  room_number TEXT NOT NULL,
  cleaning_date REAL NOT NULL,
  cleaning_action INTEGER NOT NULL,
  cleaning_note TEXT NOT NULL DEFAULT ''
);
CREATE INDEX cleaning_room_day ON cleaning (room_number, cleaning_date);
CREATE TABLE archive (
  room_number TEXT NOT NULL,
  cleaning_action INTEGER NOT NULL,
  cleaning_date REAL NOT NULL
);
CREATE TABLE departures (
  room_number TEXT NOT NULL,
  departure REAL NOT NULL
);
