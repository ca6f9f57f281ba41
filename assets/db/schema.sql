-- The shipped database: eleven tables, integer columns, no rows.
-- Ids the program gives (coin, food, toy, area, chara) are primary keys, so a
-- second insert of the same id fails instead of doubling a row. Ids the
-- database gives (gift, invasion, photo) are plain integer primary keys with
-- no AUTOINCREMENT: a new id is MAX(id) + 1, so deleting the top photo frees
-- its id again, which the album relies on when it names the picture file
-- before the insert. No CHECK constraints: a negative balance is legal.
CREATE TABLE coin (
  id INTEGER PRIMARY KEY,
  number INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE food (
  id INTEGER PRIMARY KEY,
  number INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE food_spot (
  food_id INTEGER NOT NULL DEFAULT 0,
  expiration_time INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE toy (
  id INTEGER PRIMARY KEY,
  number INTEGER NOT NULL DEFAULT 0,
  spot_id INTEGER NOT NULL DEFAULT 0,
  chara_id INTEGER NOT NULL DEFAULT 0,
  anime_id INTEGER NOT NULL DEFAULT 0,
  appearance_time INTEGER NOT NULL DEFAULT 0,
  disappearance_time INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE area (
  id INTEGER PRIMARY KEY,
  number INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE chara (
  id INTEGER PRIMARY KEY,
  photo_id INTEGER NOT NULL DEFAULT 0,
  treasure_flag INTEGER NOT NULL DEFAULT 0,
  stay_time INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE favorite (
  chara_id INTEGER NOT NULL DEFAULT 0,
  toy_id INTEGER NOT NULL DEFAULT 0,
  UNIQUE (chara_id, toy_id)
);
CREATE TABLE gift (
  id INTEGER PRIMARY KEY,
  chara_id INTEGER NOT NULL DEFAULT 0,
  anime_id INTEGER NOT NULL DEFAULT 0,
  coin_type INTEGER NOT NULL DEFAULT 0,
  number INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE invasion (
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL DEFAULT 0,
  appearance_time INTEGER NOT NULL DEFAULT 0,
  disappearance_time INTEGER NOT NULL DEFAULT 0,
  number INTEGER NOT NULL DEFAULT 0,
  kill_count INTEGER NOT NULL DEFAULT 0,
  volume INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE login (
  login_time INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE photo (
  id INTEGER PRIMARY KEY,
  chara_id INTEGER NOT NULL DEFAULT 0
);
