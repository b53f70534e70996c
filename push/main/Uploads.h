// What terminals post: POST /iclock/cdata dispatched by table (punches,
// attendance pictures, real-time log, acknowledged tables), POST
// /iclock/fdata (pictures) and POST /iclock/querydata (answers to the
// server's data queries). A punch upload is answered "OK" only once its
// batch is stored and calculated (records that can never be stored are
// logged and skipped); after a passing failure, or while too many batches
// wait, 403 "ERROR", and the terminal sends it again.
#pragma once

#include <string>

#include "main/Handler.h"

namespace marvek::push {

class ConnectionPool;

void iclock_cdata_post(ServerContext& ctx, const httplib::Request& req, httplib::Response& res);
void iclock_fdata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res);
void iclock_querydata(ServerContext& ctx, const httplib::Request& req, httplib::Response& res);

// A version-3 transaction answer as attendance records.
std::string formatRegs(const std::string& text, bool verbose);
// Stores a version-3 photo answer as a Fotos row.
void savePhoto(ConnectionPool* db, const std::string& text, bool verbose);

}  // namespace marvek::push
