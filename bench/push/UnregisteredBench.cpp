// A terminal's batch of 20,000 records of employees that have no row, posted
// to the real MarvekADMS binary over loopback, and beside it another
// terminal's small batch naming one of the same employees. Prints how long
// each answer took. Needs the test Firebird server:
//   eval "$(scripts/test-firebird DIR PORT)"; push_unregistered_bench [RECORDS] [EMPLOYEES]
#include <httplib.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "DateTime.h"
#include "PushDatabase.h"
#include "ServerProcess.h"

using namespace marvek;
using namespace marvek::test;

namespace {

using Clock = std::chrono::steady_clock;

std::string Batch(int records, int employees) {
  std::string body;
  const DateTime first = DateTime::FromParts(2026, 6, 1, 8);
  for (int i = 0; i < records; ++i)
    body += std::to_string(90000 + i % employees) + "\t" + first.AddMinutes(i).Format("yyyy-MM-dd HH:mm:ss") +
            "\t0\t15\t\t0\t0\t255\t\n";
  return body;
}

double Post(const ServerProcess& server, const std::string& serial, const std::string& body, std::string& answer) {
  auto client = server.Client();
  client->set_read_timeout(300, 0);
  const auto start = Clock::now();
  auto res = client->Post("/iclock/cdata?SN=" + serial + "&table=ATTLOG&Stamp=1", body, "text/plain");
  answer = res ? std::to_string(res->status) + " " + res->body.substr(0, res->body.find('\n')) : "sin respuesta";
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int employees = argc > 2 ? std::atoi(argv[2]) : 50;
  PushDatabase db;
  db.AddTerminal(1, "UNREG1");
  db.AddTerminal(2, "UNREG2");
  ServerOptions options;
  options.database = db.Params();
  options.password = db.Params().password;
  options.verbose = "0";
  ServerProcess server(options);

  std::string bigAnswer, smallAnswer;
  auto big = std::async(std::launch::async, [&] { return Post(server, "UNREG1", Batch(records, employees), bigAnswer); });
  // The small batch names the big one's first employee and waits for its turn.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const double small = Post(server, "UNREG2", Batch(2, 1), smallAnswer);
  const double large = big.get();
  std::printf("%d records of %d unregistered employees: answered in %.3f s (%s)\n", records, employees, large,
              bigAnswer.c_str());
  std::printf("a batch naming one of them, sent beside it: answered in %.3f s (%s)\n", small, smallAnswer.c_str());
  return 0;
}
