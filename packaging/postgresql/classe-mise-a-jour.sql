-- The upgrade of a class's record for VOSTREL on a PostgreSQL server, made by an earlier
-- version of classe.sql, to this version of the game. Made by the game's build from the game's
-- own schema: edit the game, not this file.
--
--     psql -v poste=ROLE -v enseignant=ROLE -d DATABASE -f classe-mise-a-jour.sql
--
-- Run it as a superuser, with the roles the database was made for,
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
\if :{?connexions}
\else
\set connexions 40
\endif

BEGIN;
SELECT version AS schema_version FROM schema_version \gset
SELECT :schema_version > 7 AS too_new \gset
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

-- Version 7.
SELECT :schema_version < 7 AS needs_7 \gset
\if :needs_7
ALTER TABLE games ADD COLUMN secret_hash BYTEA;
ALTER TABLE games ADD COLUMN arrived_at BIGINT;
ALTER TABLE answers ADD COLUMN arrived_at BIGINT;
UPDATE schema_version SET version = 7;
\endif

-- The rights, as a new database has them.
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM :"poste", :"enseignant";
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM :"poste", :"enseignant";
DROP POLICY IF EXISTS machines_find ON games;
DROP POLICY IF EXISTS machines_add ON games;
DROP POLICY IF EXISTS machines_end ON games;
DROP POLICY IF EXISTS teacher ON games;
ALTER TABLE games DISABLE ROW LEVEL SECURITY;

-- Only the class's two roles reach this database, and nobody makes anything in it: no table,
-- no temporary table, no function, no large object. Nobody else may stop another's query.
REVOKE ALL ON DATABASE :"DBNAME" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"DBNAME" TO :"poste", :"enseignant";
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"poste", :"enseignant";
GRANT SELECT ON schema_version TO :"poste", :"enseignant";
REVOKE EXECUTE ON FUNCTION lo_creat(integer), lo_create(oid), lo_import(text), lo_import(text, oid),
    lo_from_bytea(oid, bytea), pg_cancel_backend(integer), pg_terminate_backend(integer, bigint) FROM PUBLIC;

-- Every pupil's account holds the machines' password: their role reaches no table itself (so
-- it can neither read an answer, nor lock a row, nor write a value a game never sends), only
-- the functions below, which run with the rights of the role that ran this script, on a search
-- path of their own. Its connections are counted, and none holds the others up for long.
ALTER ROLE :"poste" CONNECTION LIMIT :connexions;
ALTER ROLE :"poste" IN DATABASE :"DBNAME" SET statement_timeout = '30s';
ALTER ROLE :"poste" IN DATABASE :"DBNAME" SET idle_in_transaction_session_timeout = '30s';

-- The class's list and each pupil's settings, which only the teacher keeps.
CREATE OR REPLACE FUNCTION vostrel_players()
    RETURNS TABLE (id BIGINT, name VARCHAR, name_key TEXT, operation INTEGER, max_number INTEGER,
                   constant_on SMALLINT, constant_value INTEGER, clock_on SMALLINT, time_limit INTEGER,
                   max_errors INTEGER, operations_to_win INTEGER, sound_on SMALLINT, practice SMALLINT,
                   threshold_ms INTEGER, locked SMALLINT)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT p.id, p.name, p.name_key, p.operation, p.max_number, p.constant_on, p.constant_value, p.clock_on,
           p.time_limit, p.max_errors, p.operations_to_win, p.sound_on, p.practice, p.threshold_ms, p.locked
    FROM public.players p ORDER BY p.id
$$;

-- A game of a pupil of the list, started on the machine that knows `p_secret` (64 hexadecimal
-- digits of its own making, kept here as their SHA-256): its key, the same however often it
-- is sent. A game sent before there were secrets is its machine's from the first secret it
-- presents while the game is open.
CREATE OR REPLACE FUNCTION vostrel_start_game(p_name TEXT, p_name_key TEXT, p_started_at BIGINT, p_operation INTEGER,
    p_max_number INTEGER, p_constant_on INTEGER, p_constant_value INTEGER, p_clock_on INTEGER,
    p_time_limit INTEGER, p_max_errors INTEGER, p_operations_to_win INTEGER, p_sound_on INTEGER,
    p_practice INTEGER, p_threshold_ms INTEGER, p_locked INTEGER, p_host TEXT, p_uid TEXT, p_secret TEXT)
    RETURNS BIGINT LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    arrived BIGINT := floor(extract(epoch FROM clock_timestamp()) * 1000);
    player BIGINT;
    game BIGINT;
BEGIN
    SELECT g.id INTO game FROM public.games g WHERE g.uid = p_uid;
    IF FOUND THEN
        PERFORM public.vostrel_machines_game(game, p_secret, p_host);
        RETURN game;
    END IF;
    IF p_secret IS NULL OR p_secret !~ '^[0-9a-f]{64}$' THEN
        RAISE EXCEPTION 'a game''s secret is 64 hexadecimal digits' USING ERRCODE = 'check_violation';
    END IF;
    IF p_uid IS NULL OR p_started_at IS NULL OR p_started_at > arrived + 86400000 THEN
        RAISE EXCEPTION 'a game has an identity and starts at the latest a day after the server''s time'
            USING ERRCODE = 'check_violation';
    END IF;
    IF p_operation IS NULL OR p_operation NOT BETWEEN 0 AND 3 THEN
        RAISE EXCEPTION 'no operation %', p_operation USING ERRCODE = 'check_violation';
    END IF;
    SELECT p.id INTO player FROM public.players p WHERE p.name = p_name;
    IF NOT FOUND THEN
        SELECT p.id INTO player FROM public.players p WHERE p.name_key = p_name_key;
    END IF;
    IF player IS NULL THEN
        RAISE EXCEPTION 'no pupil of that name on the class''s list' USING ERRCODE = 'foreign_key_violation';
    END IF;
    INSERT INTO public.games (player_id, started_at, operation, max_number, constant_on, constant_value, clock_on,
                              time_limit, max_errors, operations_to_win, sound_on, practice, threshold_ms, locked,
                              host, uid, secret_hash, arrived_at)
        VALUES (player, p_started_at, p_operation, p_max_number, p_constant_on, p_constant_value, p_clock_on,
                p_time_limit, p_max_errors, p_operations_to_win, p_sound_on, p_practice, p_threshold_ms, p_locked,
                p_host, p_uid, sha256(decode(p_secret, 'hex')), arrived)
        RETURNING id INTO game;
    RETURN game;
END
$$;

-- The game `p_game` as its own machine may write it: refused unless `p_secret` is its secret.
-- A game without one (sent before there were secrets) takes that one while it is open and
-- `p_host` is the machine that started it; ended, it takes nothing more from anyone.
CREATE OR REPLACE FUNCTION vostrel_machines_game(p_game BIGINT, p_secret TEXT, p_host TEXT, OUT game_start BIGINT,
    OUT game_end BIGINT, OUT game_ending VARCHAR)
    LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    given BYTEA;
    known BYTEA;
BEGIN
    IF p_secret IS NULL OR p_secret !~ '^[0-9a-f]{64}$' THEN
        RAISE EXCEPTION 'a game''s secret is 64 hexadecimal digits' USING ERRCODE = 'check_violation';
    END IF;
    given := sha256(decode(p_secret, 'hex'));
    UPDATE public.games g SET secret_hash = given
        WHERE g.id = p_game AND g.secret_hash IS NULL AND g.ended_at IS NULL AND g.host IS NOT DISTINCT FROM p_host;
    SELECT g.started_at, g.ended_at, g.ending, g.secret_hash INTO game_start, game_end, game_ending, known
        FROM public.games g WHERE g.id = p_game;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'no game %', p_game USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF known IS NULL AND game_end IS NULL OR known <> given THEN
        RAISE EXCEPTION 'game % is another machine''s', p_game USING ERRCODE = 'check_violation';
    END IF;
END
$$;

-- An answer of a game still open, from its own machine: once, however often it is sent, with
-- the server's time of arrival. Its time is from its game's start to a day after the server's
-- (an answer that waited a week on its machine is as good as a new one), it took from nothing
-- to an hour, and the text typed is 64 characters at most.
CREATE OR REPLACE FUNCTION vostrel_add_answer(p_game BIGINT, p_secret TEXT, p_answered_at BIGINT, p_operation INTEGER,
    p_a INTEGER, p_b INTEGER, p_typed TEXT, p_outcome TEXT, p_duration_ms BIGINT, p_host TEXT, p_uid TEXT)
    RETURNS VOID LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    arrived BIGINT := floor(extract(epoch FROM clock_timestamp()) * 1000);
    game RECORD;
BEGIN
    SELECT * INTO game FROM public.vostrel_machines_game(p_game, p_secret, p_host);
    IF EXISTS (SELECT 1 FROM public.answers a WHERE a.uid = p_uid AND a.game_id = p_game) THEN
        RETURN;
    END IF;
    IF game.game_end IS NOT NULL THEN
        RAISE EXCEPTION 'game % has ended', p_game USING ERRCODE = 'check_violation';
    END IF;
    IF p_uid IS NULL OR p_answered_at IS NULL OR p_answered_at < game.game_start
       OR p_answered_at > arrived + 86400000 THEN
        RAISE EXCEPTION 'an answer is given after its game''s start and at the latest a day after the server''s time'
            USING ERRCODE = 'check_violation';
    END IF;
    IF p_duration_ms IS NULL OR p_duration_ms NOT BETWEEN 0 AND 3600000 THEN
        RAISE EXCEPTION 'an answer takes from 0 to 3600000 ms' USING ERRCODE = 'check_violation';
    END IF;
    IF p_typed IS NULL OR char_length(p_typed) > 64 THEN
        RAISE EXCEPTION 'a text typed is 64 characters at most' USING ERRCODE = 'check_violation';
    END IF;
    IF p_operation IS NULL OR p_operation NOT BETWEEN 0 AND 3 THEN
        RAISE EXCEPTION 'no operation %', p_operation USING ERRCODE = 'check_violation';
    END IF;
    INSERT INTO public.answers (game_id, answered_at, operation, a, b, typed, outcome, duration_ms, host, uid,
                                arrived_at)
        VALUES (p_game, p_answered_at, p_operation, p_a, p_b, p_typed, p_outcome, p_duration_ms, p_host, p_uid,
                arrived)
        ON CONFLICT DO NOTHING;
END
$$;

-- The end of a game still open, from its own machine, once: sent again, the same end changes
-- nothing.
CREATE OR REPLACE FUNCTION vostrel_end_game(p_game BIGINT, p_secret TEXT, p_ended_at BIGINT, p_ending TEXT,
    p_host TEXT)
    RETURNS VOID LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    arrived BIGINT := floor(extract(epoch FROM clock_timestamp()) * 1000);
    game RECORD;
BEGIN
    SELECT * INTO game FROM public.vostrel_machines_game(p_game, p_secret, p_host);
    IF game.game_end IS NOT NULL THEN
        IF game.game_end = p_ended_at AND game.game_ending = p_ending THEN
            RETURN;
        END IF;
        RAISE EXCEPTION 'game % has ended', p_game USING ERRCODE = 'check_violation';
    END IF;
    IF p_ended_at IS NULL OR p_ended_at < game.game_start OR p_ended_at > arrived + 86400000 THEN
        RAISE EXCEPTION 'a game ends after its start and at the latest a day after the server''s time'
            USING ERRCODE = 'check_violation';
    END IF;
    UPDATE public.games g SET ended_at = p_ended_at, ending = p_ending WHERE g.id = p_game AND g.ended_at IS NULL;
END
$$;

REVOKE ALL ON FUNCTION vostrel_players(), vostrel_start_game(TEXT, TEXT, BIGINT, INTEGER, INTEGER, INTEGER, INTEGER,
    INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, TEXT, TEXT, TEXT),
    vostrel_machines_game(BIGINT, TEXT, TEXT), vostrel_add_answer(BIGINT, TEXT, BIGINT, INTEGER, INTEGER, INTEGER,
    TEXT, TEXT, BIGINT, TEXT, TEXT), vostrel_end_game(BIGINT, TEXT, BIGINT, TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION vostrel_players(), vostrel_start_game(TEXT, TEXT, BIGINT, INTEGER, INTEGER, INTEGER,
    INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, INTEGER, TEXT, TEXT, TEXT),
    vostrel_add_answer(BIGINT, TEXT, BIGINT, INTEGER, INTEGER, INTEGER, TEXT, TEXT, BIGINT, TEXT, TEXT),
    vostrel_end_game(BIGINT, TEXT, BIGINT, TEXT, TEXT) TO :"poste";

-- The teacher reads everything and keeps the class's list of players; removing a player or
-- erasing a player's games takes their answers along.
GRANT SELECT ON players, games, answers, record_notes TO :"enseignant";
GRANT INSERT, UPDATE, DELETE ON players TO :"enseignant";
GRANT DELETE ON games TO :"enseignant";

COMMIT;
