-- The upgrade of a class's record for VOSTREL on a PostgreSQL server, made by an earlier
-- version of classe.sql, to this version of the game. Made by the game's build from the game's
-- own schema: edit the game, not this file.
--
--     psql -v poste=ROLE -v enseignant=ROLE -d DATABASE -f classe-mise-a-jour.sql
--
-- Run it as the database's owner or a superuser, with the roles the database was made for,
-- before the class's machines get the new version of the game (an older game refuses a newer
-- record, and answers wait on each machine until both agree). Run twice, it changes nothing.

\set ON_ERROR_STOP on
\if :{?poste}
\else
\warn 'classe.sql: name the machines'' role: -v poste=ROLE'
SELECT 1 / 0 AS "no role given";
\endif
\if :{?enseignant}
\else
\warn 'classe.sql: name the teacher''s role: -v enseignant=ROLE'
SELECT 1 / 0 AS "no role given";
\endif

BEGIN;
SELECT version AS schema_version FROM schema_version \gset
SELECT :schema_version > 6 AS too_new \gset
\if :too_new
\warn 'classe-mise-a-jour.sql: this record is of a later version of the game'
SELECT 1 / 0 AS "a later version";
\endif

-- Version 1.
SELECT :schema_version < 1 AS needs_1 \gset
\if :needs_1
CREATE TABLE players ( id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name VARCHAR(40) NOT NULL UNIQUE, created_at BIGINT NOT NULL, operation INTEGER NOT NULL CHECK (operation BETWEEN 0 AND 2), max_number INTEGER NOT NULL, constant_on SMALLINT NOT NULL, constant_value INTEGER NOT NULL, clock_on SMALLINT NOT NULL, time_limit INTEGER NOT NULL, max_errors INTEGER NOT NULL, operations_to_win INTEGER NOT NULL, sound_on SMALLINT NOT NULL);
CREATE TABLE games ( id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE, started_at BIGINT NOT NULL, ended_at BIGINT, ending VARCHAR(16) CHECK (ending IN ('won', 'lost_on_errors', 'lost_on_time', 'left')), operation INTEGER NOT NULL, max_number INTEGER NOT NULL, constant_on SMALLINT NOT NULL, constant_value INTEGER NOT NULL, clock_on SMALLINT NOT NULL, time_limit INTEGER NOT NULL, max_errors INTEGER NOT NULL, operations_to_win INTEGER NOT NULL, sound_on SMALLINT NOT NULL);
CREATE INDEX games_by_player ON games (player_id, started_at);
CREATE TABLE answers ( id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, game_id BIGINT NOT NULL REFERENCES games (id) ON DELETE CASCADE, answered_at BIGINT NOT NULL, operation INTEGER NOT NULL, a INTEGER NOT NULL, b INTEGER NOT NULL, typed TEXT NOT NULL, outcome VARCHAR(12) NOT NULL CHECK (outcome IN ('right', 'wrong', 'not_a_number')), duration_ms BIGINT NOT NULL);
CREATE INDEX answers_by_game ON answers (game_id, id);
CREATE TABLE record_notes ( id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, noted_at BIGINT NOT NULL, kind VARCHAR(16) NOT NULL CHECK (kind IN ('damaged', 'interrupted')), incomplete_since BIGINT NOT NULL, lost_answers INTEGER NOT NULL, detail TEXT NOT NULL);
UPDATE schema_version SET version = 1;
\endif

-- Version 2.
SELECT :schema_version < 2 AS needs_2 \gset
\if :needs_2
ALTER TABLE games ADD COLUMN host VARCHAR(255);
ALTER TABLE games ADD COLUMN uid VARCHAR(36);
CREATE UNIQUE INDEX games_by_uid ON games (uid);
ALTER TABLE answers ADD COLUMN host VARCHAR(255);
ALTER TABLE answers ADD COLUMN uid VARCHAR(36);
CREATE UNIQUE INDEX answers_by_uid ON answers (uid);
UPDATE schema_version SET version = 2;
\endif

-- Version 3.
SELECT :schema_version < 3 AS needs_3 \gset
\if :needs_3
ALTER TABLE players ADD COLUMN name_key TEXT;
UPDATE players SET name_key = regexp_replace(regexp_replace(lower(normalize(regexp_replace(name, '^\s+|\s+$', '', 'g'), NFKC)), '[\u00ad\u200b-\u200f\u202a-\u202e\u2060-\u206f\ufeff]', '', 'g'), '\s+', ' ', 'g');
UPDATE players p SET name_key = p.name_key || chr(1) || p.id WHERE EXISTS (SELECT 1 FROM players q WHERE q.name_key = p.name_key AND q.id < p.id);
CREATE UNIQUE INDEX players_by_name_key ON players (name_key);
UPDATE schema_version SET version = 3;
\endif

-- Version 4.
SELECT :schema_version < 4 AS needs_4 \gset
\if :needs_4
ALTER TABLE players DROP CONSTRAINT IF EXISTS players_operation_check, ADD CONSTRAINT players_operation_check CHECK (operation BETWEEN 0 AND 3);
ALTER TABLE players ADD COLUMN practice SMALLINT NOT NULL DEFAULT 0 CHECK (practice IN (0, 1));
ALTER TABLE players ADD COLUMN threshold_ms INTEGER NOT NULL DEFAULT 3000 CHECK (threshold_ms >= 0);
ALTER TABLE players ADD COLUMN locked SMALLINT NOT NULL DEFAULT 0 CHECK (locked IN (0, 1));
ALTER TABLE games ADD COLUMN practice SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN threshold_ms INTEGER NOT NULL DEFAULT 3000;
ALTER TABLE games ADD COLUMN locked SMALLINT NOT NULL DEFAULT 0;
CREATE INDEX answers_by_game_operation ON answers (game_id, operation, id);
UPDATE schema_version SET version = 4;
\endif

-- Version 5.
SELECT :schema_version < 5 AS needs_5 \gset
\if :needs_5
UPDATE schema_version SET version = 5;
\endif

-- Version 6.
SELECT :schema_version < 6 AS needs_6 \gset
\if :needs_6
UPDATE schema_version SET version = 6;
\endif

-- The rights, as a new database has them.
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM :"poste", :"enseignant";
DROP POLICY IF EXISTS machines_find ON games;
DROP POLICY IF EXISTS machines_add ON games;
DROP POLICY IF EXISTS machines_end ON games;
DROP POLICY IF EXISTS teacher ON games;

-- Only the class's two roles reach this database, and nobody makes anything in it.
REVOKE ALL ON DATABASE :"DBNAME" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"DBNAME" TO :"poste", :"enseignant";
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"poste", :"enseignant";
GRANT SELECT ON schema_version TO :"poste", :"enseignant";

-- The machines find a player and the player's settings, add a player they do not know, and
-- keep the settings a game changed (never a player's practice or lock: the teacher's).
GRANT SELECT ON players TO :"poste";
GRANT INSERT (name, name_key, created_at, operation, max_number, constant_on, constant_value, clock_on, time_limit,
              max_errors, operations_to_win, sound_on, practice, threshold_ms, locked) ON players TO :"poste";
GRANT UPDATE (operation, max_number, constant_on, constant_value, clock_on, time_limit, max_errors,
              operations_to_win, sound_on) ON players TO :"poste";

-- They add their games, find a game by its identity to add its answers, and end a game once:
-- a game that has ended is theirs no more.
GRANT SELECT (id, uid, ended_at) ON games TO :"poste";
GRANT INSERT (player_id, started_at, operation, max_number, constant_on, constant_value, clock_on, time_limit,
              max_errors, operations_to_win, sound_on, practice, threshold_ms, locked, host, uid) ON games
    TO :"poste";
GRANT UPDATE (ended_at, ending) ON games TO :"poste";
ALTER TABLE games ENABLE ROW LEVEL SECURITY;
CREATE POLICY machines_find ON games FOR SELECT TO :"poste" USING (true);
CREATE POLICY machines_add ON games FOR INSERT TO :"poste" WITH CHECK (ended_at IS NULL);
CREATE POLICY machines_end ON games FOR UPDATE TO :"poste" USING (ended_at IS NULL) WITH CHECK (true);
CREATE POLICY teacher ON games TO :"enseignant" USING (true) WITH CHECK (true);

-- They add answers, and may read none.
GRANT INSERT (game_id, answered_at, operation, a, b, typed, outcome, duration_ms, host, uid) ON answers
    TO :"poste";

-- The teacher reads everything and keeps the class's list of players; removing a player or
-- erasing a player's games takes their answers along.
GRANT SELECT ON players, games, answers, record_notes TO :"enseignant";
GRANT INSERT, UPDATE, DELETE ON players TO :"enseignant";
GRANT DELETE ON games TO :"enseignant";

COMMIT;
