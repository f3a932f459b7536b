CREATE TABLE rooms (
  room_number VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  room_pax INT NOT NULL DEFAULT 0,
  book_pax INT NOT NULL DEFAULT 0,
  book_baby INT NOT NULL DEFAULT 0,
  double_bed INT NOT NULL DEFAULT 0,
  arrival DOUBLE NOT NULL DEFAULT 0,
  departure DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (room_number)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE cleaning (
  action_id INT NOT NULL AUTO_INCREMENT,
  room_number VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  cleaning_date DOUBLE NOT NULL,
  cleaning_action INT NOT NULL,
  cleaning_note VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (action_id),
  KEY cleaning_room_day (room_number, cleaning_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE archive (
  room_number VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  cleaning_action INT NOT NULL,
  cleaning_date DOUBLE NOT NULL,
  KEY archive_room_day (room_number, cleaning_date)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE departures (
  room_number VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  departure DOUBLE NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
