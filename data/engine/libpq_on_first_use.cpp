// libpq is opened when the server driver first calls it, not when the program starts: a shop
// whose configuration names no server never loads it nor the libraries it needs (TLS,
// Kerberos, LDAP, SASL). Each function the driver may call is defined here with libpq's own
// declaration and forwards to the library's, resolved once; libpq-fe.h checks every signature.
// A function the driver starts to call is added below (until then the link fails naming it).
// A missing library is the engine's initialisation failure, with what the loader said. The
// definitions are weak: a program that links libpq itself and watches some of its calls on
// their way (the server benchmark counts round trips) keeps its own.
#include <dlfcn.h>
#include <libpq-fe.h>
#include <mutex>
#include <string>

#include "engine_error.h"
#include "engine_texts.h"

namespace engine {
namespace {

// Each function in the extern "C" block is defined by NF_FROM_LIBPQ as a weak forwarder with
// libpq's signature and unmangled name, whose body calls theirs<&name>(#name) with the same
// arguments. On that function's first call, theirs looks the symbol up through library() and keeps
// the pointer in a static of its own template instance, so each later call is one indirect call.
// library() opens libpq once under a mutex and never closes the handle here, so every cached
// pointer stays valid. A missing library or symbol reaches the caller through refuse as
// EngineInitError.
constexpr const char* kLibpq = "libpq.so.5";

// Marked [[noreturn]] so that library() and the lookup lambda in theirs need no value after a
// failure. The loader's message is wrapped by texts::serverLibraryMissing and carried with
// code::kLibraryMissing.
[[noreturn]] void refuse(const std::string& why) {
    throw EngineInitError(code::kLibraryMissing, {texts::serverLibraryMissing(why)});
}

// The library, opened on the first call; a failed open is tried again on the next one.
void* library() {
    // Function-local statics are initialised once, even when several threads arrive together, so
    // every caller shares this mutex and handle.
    static std::mutex mutex;
    // Stays null after a failed open, so the next call tries again; once set, it is never cleared.
    static void* handle = nullptr;
    // The lock also covers the dlopen, so threads that make their first calls together wait for
    // one open instead of each opening the library.
    const std::lock_guard lock(mutex);
    if (!handle) {
        // RTLD_NOW resolves all of libpq's undefined symbols now, so a missing dependency such as
        // a TLS library fails here, with its name in dlerror, rather than at some later call.
        // RTLD_LOCAL keeps libpq's symbols out of the global scope, so they are reached only
        // through dlsym on this handle.
        handle = dlopen(kLibpq, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror returns the last loader error, or null when there is none; the library's own
            // name is reported instead in that case.
            const char* why = dlerror();
            refuse(why ? why : kLibpq);
        }
    }
    // Only a non-null handle gets here, since refuse throws.
    return handle;
}

// The library's definition of `ours`, looked up once per function.
template <auto ours>
auto theirs(const char* name) {
    // There is one static per instantiation, which means one per forwarded function, since each
    // forwarder's address is a distinct `ours`. The lambda runs once and is safe for threads; if
    // it throws, the static counts as not initialised and the next call tries again, including a
    // fresh library() open.
    static const auto found = [name] {
        // The handle is libpq's, so dlsym searches libpq and its dependencies and finds libpq's
        // definition, not the forwarder of the same name defined here.
        void* symbol = dlsym(library(), name);
        // When the loaded library lacks the function, this fails with its name, for example
        // "libpq.so.5 has no PQsendFlushRequest".
        if (!symbol) refuse(std::string(kLibpq) + " has no " + name);
        // decltype(ours) is a pointer to the forwarder's own function type, which libpq-fe.h makes
        // the same as libpq's, so the cast gives a callable with the exact signature.
        return reinterpret_cast<decltype(ours)>(symbol);
    }();
    // Returns the pointer itself, which the forwarder then calls with its arguments.
    return found;
}

}  // namespace
}  // namespace engine

// Expands to a weak definition. For example, NF_FROM_LIBPQ(void, PQfinish, (PGconn * conn),
// (conn)) becomes void PQfinish(PGconn * conn) { return
// engine::theirs<&PQfinish>("PQfinish")(conn); }. Returning a void call is allowed, so one form
// serves both void and value-returning functions. `arguments` is pasted after the call as it
// stands, so it must name the parameters in their declared order.
#define NF_FROM_LIBPQ(result, name, parameters, arguments) \
    __attribute__((weak)) result name parameters {         \
        return engine::theirs<&name>(#name) arguments;     \
    }

extern "C" {

// Connections.
NF_FROM_LIBPQ(PGconn*, PQconnectdbParams,
              (const char* const* keywords, const char* const* values, int expandDbname),
              (keywords, values, expandDbname))
NF_FROM_LIBPQ(PGconn*, PQconnectdb, (const char* conninfo), (conninfo))
NF_FROM_LIBPQ(PGconn*, PQconnectStartParams,
              (const char* const* keywords, const char* const* values, int expandDbname),
              (keywords, values, expandDbname))
NF_FROM_LIBPQ(PostgresPollingStatusType, PQconnectPoll, (PGconn * conn), (conn))
NF_FROM_LIBPQ(PGPing, PQpingParams,
              (const char* const* keywords, const char* const* values, int expandDbname),
              (keywords, values, expandDbname))
NF_FROM_LIBPQ(PQconninfoOption*, PQconndefaults, (void), ())
NF_FROM_LIBPQ(PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg),
              (conninfo, errmsg))
NF_FROM_LIBPQ(void, PQconninfoFree, (PQconninfoOption * options), (options))
NF_FROM_LIBPQ(void, PQfinish, (PGconn * conn), (conn))
NF_FROM_LIBPQ(void, PQreset, (PGconn * conn), (conn))
NF_FROM_LIBPQ(ConnStatusType, PQstatus, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(PGTransactionStatusType, PQtransactionStatus, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(char*, PQerrorMessage, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQsocket, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQbackendPID, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQserverVersion, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(const char*, PQparameterStatus, (const PGconn* conn, const char* name),
              (conn, name))
NF_FROM_LIBPQ(char*, PQhost, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(char*, PQport, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(char*, PQdb, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(char*, PQuser, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQclientEncoding, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQsetClientEncoding, (PGconn * conn, const char* encoding), (conn, encoding))
NF_FROM_LIBPQ(PGVerbosity, PQsetErrorVerbosity, (PGconn * conn, PGVerbosity verbosity),
              (conn, verbosity))
NF_FROM_LIBPQ(PQnoticeProcessor, PQsetNoticeProcessor,
              (PGconn * conn, PQnoticeProcessor processor, void* argument),
              (conn, processor, argument))
NF_FROM_LIBPQ(PQnoticeReceiver, PQsetNoticeReceiver,
              (PGconn * conn, PQnoticeReceiver receiver, void* argument),
              (conn, receiver, argument))
NF_FROM_LIBPQ(int, PQlibVersion, (void), ())

// Statements, waited for.
NF_FROM_LIBPQ(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
NF_FROM_LIBPQ(PGresult*, PQexecParams,
              (PGconn * conn, const char* command, int count, const Oid* types,
               const char* const* values, const int* lengths, const int* formats,
               int resultFormat),
              (conn, command, count, types, values, lengths, formats, resultFormat))
NF_FROM_LIBPQ(PGresult*, PQprepare,
              (PGconn * conn, const char* name, const char* query, int count, const Oid* types),
              (conn, name, query, count, types))
NF_FROM_LIBPQ(PGresult*, PQexecPrepared,
              (PGconn * conn, const char* name, int count, const char* const* values,
               const int* lengths, const int* formats, int resultFormat),
              (conn, name, count, values, lengths, formats, resultFormat))

// Statements sent without waiting, rows one at a time, pipelines.
NF_FROM_LIBPQ(int, PQsendQuery, (PGconn * conn, const char* query), (conn, query))
NF_FROM_LIBPQ(int, PQsendQueryParams,
              (PGconn * conn, const char* command, int count, const Oid* types,
               const char* const* values, const int* lengths, const int* formats,
               int resultFormat),
              (conn, command, count, types, values, lengths, formats, resultFormat))
NF_FROM_LIBPQ(int, PQsendPrepare,
              (PGconn * conn, const char* name, const char* query, int count, const Oid* types),
              (conn, name, query, count, types))
NF_FROM_LIBPQ(int, PQsendQueryPrepared,
              (PGconn * conn, const char* name, int count, const char* const* values,
               const int* lengths, const int* formats, int resultFormat),
              (conn, name, count, values, lengths, formats, resultFormat))
NF_FROM_LIBPQ(PGresult*, PQdescribePrepared, (PGconn * conn, const char* name), (conn, name))
NF_FROM_LIBPQ(PGresult*, PQdescribePortal, (PGconn * conn, const char* name), (conn, name))
NF_FROM_LIBPQ(int, PQsendDescribePrepared, (PGconn * conn, const char* name), (conn, name))
NF_FROM_LIBPQ(int, PQsendDescribePortal, (PGconn * conn, const char* name), (conn, name))
NF_FROM_LIBPQ(int, PQsetSingleRowMode, (PGconn * conn), (conn))
NF_FROM_LIBPQ(PGresult*, PQgetResult, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQisBusy, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQconsumeInput, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQsetnonblocking, (PGconn * conn, int on), (conn, on))
NF_FROM_LIBPQ(int, PQisnonblocking, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQflush, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQenterPipelineMode, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQexitPipelineMode, (PGconn * conn), (conn))
NF_FROM_LIBPQ(int, PQpipelineSync, (PGconn * conn), (conn))
NF_FROM_LIBPQ(PGpipelineStatus, PQpipelineStatus, (const PGconn* conn), (conn))
NF_FROM_LIBPQ(int, PQsendFlushRequest, (PGconn * conn), (conn))
NF_FROM_LIBPQ(PGcancel*, PQgetCancel, (PGconn * conn), (conn))
NF_FROM_LIBPQ(void, PQfreeCancel, (PGcancel * cancel), (cancel))
NF_FROM_LIBPQ(int, PQcancel, (PGcancel * cancel, char* buffer, int size), (cancel, buffer, size))

// Results.
NF_FROM_LIBPQ(ExecStatusType, PQresultStatus, (const PGresult* result), (result))
NF_FROM_LIBPQ(char*, PQresStatus, (ExecStatusType status), (status))
NF_FROM_LIBPQ(char*, PQresultErrorMessage, (const PGresult* result), (result))
NF_FROM_LIBPQ(char*, PQresultErrorField, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQntuples, (const PGresult* result), (result))
NF_FROM_LIBPQ(int, PQnfields, (const PGresult* result), (result))
NF_FROM_LIBPQ(char*, PQfname, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQfnumber, (const PGresult* result, const char* name), (result, name))
NF_FROM_LIBPQ(Oid, PQftable, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQftablecol, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(Oid, PQftype, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQfformat, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQfsize, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQfmod, (const PGresult* result, int field), (result, field))
NF_FROM_LIBPQ(int, PQbinaryTuples, (const PGresult* result), (result))
NF_FROM_LIBPQ(int, PQnparams, (const PGresult* result), (result))
NF_FROM_LIBPQ(Oid, PQparamtype, (const PGresult* result, int parameter), (result, parameter))
NF_FROM_LIBPQ(char*, PQcmdStatus, (PGresult * result), (result))
NF_FROM_LIBPQ(char*, PQcmdTuples, (PGresult * result), (result))
NF_FROM_LIBPQ(Oid, PQoidValue, (const PGresult* result), (result))
NF_FROM_LIBPQ(char*, PQgetvalue, (const PGresult* result, int row, int field),
              (result, row, field))
NF_FROM_LIBPQ(int, PQgetlength, (const PGresult* result, int row, int field),
              (result, row, field))
NF_FROM_LIBPQ(int, PQgetisnull, (const PGresult* result, int row, int field),
              (result, row, field))
NF_FROM_LIBPQ(void, PQclear, (PGresult * result), (result))
NF_FROM_LIBPQ(void, PQfreemem, (void* memory), (memory))
NF_FROM_LIBPQ(char*, PQescapeLiteral, (PGconn * conn, const char* text, size_t length),
              (conn, text, length))
NF_FROM_LIBPQ(char*, PQescapeIdentifier, (PGconn * conn, const char* text, size_t length),
              (conn, text, length))

}  // extern "C"
