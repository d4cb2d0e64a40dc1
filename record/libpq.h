#pragma once
// libpq, PostgreSQL's client, taken from its library the first time a school's server is
// named rather than linked into the programs: it brings some twenty others with it (TLS,
// Kerberos, LDAP) that a machine without a server never needs. Qt's own PostgreSQL driver
// loads it as well, when it is first asked for.

#include <libpq-fe.h>

namespace record {

#define VOSTREL_PQ_FUNCTIONS(X) \
    X(PQclear)                  \
    X(PQconninfoFree)           \
    X(PQconninfoParse)          \
    X(PQconnectPoll)            \
    X(PQconnectStartParams)     \
    X(PQerrorMessage)           \
    X(PQexecParams)             \
    X(PQfinish)                 \
    X(PQfreemem)                \
    X(PQgetisnull)              \
    X(PQgetvalue)               \
    X(PQnfields)                \
    X(PQntuples)                \
    X(PQparameterStatus)        \
    X(PQresultErrorField)       \
    X(PQresultStatus)           \
    X(PQserverVersion)          \
    X(PQsocket)                 \
    X(PQsslInUse)               \
    X(PQstatus)

struct PqLibrary {
#define VOSTREL_PQ_POINTER(name) decltype(&::name) name = nullptr;
    VOSTREL_PQ_FUNCTIONS(VOSTREL_PQ_POINTER)
#undef VOSTREL_PQ_POINTER
};

// The library, loaded at the first call; null when it cannot be loaded (not installed), which
// the callers tell as a server that cannot be used.
const PqLibrary* Pq();

}  // namespace record
