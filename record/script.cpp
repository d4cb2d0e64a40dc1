/*
 * Builds two psql scripts as text: one makes a class's database from nothing, the other brings an
 * existing one up to date. Both are put together from the same fixed pieces, the role checks
 * ending in BEGIN and the rights ending in COMMIT, with the statements from the schema's
 * migrations between them. The order matters: the roles are checked before anything is touched,
 * and rights can be granted only on tables that exist by then. Nothing here talks to a server, so
 * every decision about a database's state is written as psql commands that run later.
 */
#include "script.h"

#include "schema.h"

#include <QRegularExpression>
#include <QStringList>

namespace record {

namespace {

// A missing role stops the script through the division by zero: with ON_ERROR_STOP set, psql ends
// at the first failed statement. The BEGIN at the end stays open until the COMMIT that closes
// Rights, so a failure anywhere between them leaves the database as it was.
const char* const Head = R"(-- A class's record for VOSTREL on a PostgreSQL server. Made by the game's build from the
-- game's own schema: edit the game, not this file.
--
--     psql -v poste=ROLE -v enseignant=ROLE -d DATABASE -f classe.sql
--
-- Run it once, as the database's owner or a superuser, on a new, empty database; the two roles
-- exist beforehand. "poste" is the role the class's machines connect as, "enseignant" the
-- teacher's. Each class has a database of its own.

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
)";

// The rights, after the schema. Each role may do what its program does, and nothing else.
const char* const Rights = R"(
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
)";

const char* const UpgradeHead =
    R"(-- The upgrade of a class's record for VOSTREL on a PostgreSQL server, made by an earlier
-- version of classe.sql, to this version of the game. Made by the game's build from the game's
-- own schema: edit the game, not this file.
--
--     psql -v poste=ROLE -v enseignant=ROLE -d DATABASE -f classe-mise-a-jour.sql
--
-- Run it as the database's owner or a superuser, with the roles the database was made for,
-- before the class's machines get the new version of the game (an older game refuses a newer
-- record, and answers wait on each machine until both agree). Run twice, it changes nothing.
)";

// The head's checks of the two roles, shared by both scripts.
QString RoleChecks() {
    const QString head = QString::fromLatin1(Head);
    // The cut drops only the first script's opening comment and runs to the end of Head, so BEGIN
    // comes along and the upgrade has its transaction too. The marker must stay in Head, ahead of
    // the checks.
    const qsizetype from = head.indexOf(QLatin1String("\\set ON_ERROR_STOP"));
    return head.mid(from);
}

}  // namespace

QString ServerUpgradeScript() {
    QString script = QString::fromLatin1(UpgradeHead) + QLatin1Char('\n') + RoleChecks();
    // \gset keeps the version found in a psql variable, which the later UPDATEs do not touch:
    // every test below compares with the version the database had at the start.
    script += QStringLiteral("SELECT version AS schema_version FROM schema_version \\gset\n");
    script += QStringLiteral(
                  "SELECT :schema_version > %1 AS too_new \\gset\n\\if :too_new\n"
                  "\\warn 'classe-mise-a-jour.sql: this record is of a later version of the game'\n"
                  "SELECT 1 / 0 AS \"a later version\";\n\\endif\n")
                  .arg(LatestSchemaVersion());
    for (const auto& [version, statements] : MigrationSteps(Dialect::PostgreSQL)) {
        // Each step is guarded by its own test. A database at version 2, given steps 1 to 4, finds
        // 2 < 1 and 2 < 2 false and skips them, then runs 3 and 4. One number fills every %1, the
        // variable's name included.
        script += QStringLiteral("\n-- Version %1.\nSELECT :schema_version < %1 AS needs_%1 \\gset\n\\if :needs_%1\n")
                      .arg(version);
        for (const QString& statement : statements) script += statement + QStringLiteral(";\n");
        // The table's number moves inside the same \if as the statements, so a skipped step never
        // sets it back.
        script += QStringLiteral("UPDATE schema_version SET version = %1;\n\\endif\n").arg(version);
    }
    // The rights from nothing: what the roles had before goes, policies included.
    const QString rights = QString::fromLatin1(Rights);
    script += QStringLiteral("\n-- The rights, as a new database has them.\n");
    // Revoking on a table takes back the rights on its columns too, so the column lists in Rights
    // start from nothing.
    script += QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM :\"poste\", :\"enseignant\";\n");
    // The names are read out of Rights itself, so a policy added there is dropped here without a
    // second list to keep. CREATE POLICY fails on a name its table already has, which is why these
    // drops come before Rights.
    static const QRegularExpression policy(QStringLiteral("CREATE POLICY (\\w+) ON (\\w+)"));
    for (auto match = policy.globalMatch(rights); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        script += QStringLiteral("DROP POLICY IF EXISTS %1 ON %2;\n").arg(found.captured(1), found.captured(2));
    }
    script += rights;
    return script;
}

QString ServerScript() {
    QString script = QString::fromLatin1(Head);
    script += QStringLiteral("\n-- The schema, at version %1.\n").arg(LatestSchemaVersion());
    script += QStringLiteral("CREATE TABLE ") + QLatin1String(VersionTable) + QStringLiteral(";\n");
    // The row holds the latest version at once, since the statements that follow are those of
    // every migration. A later upgrade starts from this number.
    script += QStringLiteral("INSERT INTO schema_version (version) VALUES (%1);\n").arg(LatestSchemaVersion());
    for (const QString& statement : SchemaStatements(Dialect::PostgreSQL)) script += statement + QStringLiteral(";\n");
    script += QString::fromLatin1(Rights);
    return script;
}

}  // namespace record
