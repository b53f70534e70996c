// The picker contract on its own: a chain of names with typed actions, the
// opener's registration, and the results an opener can tell apart.
#include <gtest/gtest.h>

#include "PickerContract.h"

using namespace marvek::employees;

namespace {

// Records each key it receives, in order, and answers with accept, so a test can see both how
// often it was called and what a refusal leads to.
struct Lookup : TraeEmpleadoOpener {
  bool accept = true;
  std::vector<int> calls;
  bool TraeEmpleado(int key) override {
    calls.push_back(key);
    return accept;
  }
};

// Offers only the key field and no TraeEmpleado, which makes it a valid opener for "Dos" and an
// invalid one for "Uno".
struct Filter : ClaveEmpleadoFilterOpener {};

struct Rows : CatalogueRowOpener {
  bool repeated = false;
  std::vector<int> written;
  bool SeRepite(int) override { return repeated; }
  void WriteCurrentRow(int key, const std::string&) override { written.push_back(key); }
};

// The chain is a function-local static: it is built on the first call, shared by the tests, and
// outlives every contract made from it.
const PickerContract<int>::Chain& TestChain() {
  static const PickerContract<int>::Chain chain = {
      Calls<int>("Uno", &TraeEmpleadoOpener::TraeEmpleado),
      Entry<ClaveEmpleadoFilterOpener, int>("Dos",
                                            [](ClaveEmpleadoFilterOpener& o, const int& key) {
                                              o.fClaveEmpleado = key;
                                              return Reply::Accepted;
                                            }),
      Entry<CatalogueRowOpener, int>("Tres",
                                     [](CatalogueRowOpener& o, const int& key) {
                                       // A repeated key is turned away before anything is written,
                                       // and StayOpen keeps the picker waiting for another choice.
                                       if (o.SeRepite(key)) return Reply::StayOpen;
                                       o.WriteCurrentRow(key, "");
                                       return Reply::Accepted;
                                     }),
      // A second entry of the same name runs too: a match does not end the chain.
      Calls<int>("Uno", &TraeEmpleadoOpener::TraeEmpleado),
  };
  return chain;
}

}  // namespace

TEST(PickerContractTest, EachResultTellsTheOpenerHowThePickerEnded) {
  {
    PickerContract<int> contract(TestChain());
    Lookup opener;
    contract.SetOpener("Uno", opener);
    EXPECT_EQ(contract.Result(), PickerResult::Cancelled);  // nothing chosen yet
    EXPECT_TRUE(contract.HandBack(7));
    EXPECT_EQ(contract.Result(), PickerResult::Accepted);
    // Key 7 arrives twice because both "Uno" entries run for a single hand-back.
    EXPECT_EQ(opener.calls, (std::vector<int>{7, 7}));
  }
  {
    PickerContract<int> contract(TestChain());
    Lookup opener;
    opener.accept = false;
    contract.SetOpener("Uno", opener);
    // HandBack returns true even though the opener refuses: its return value says whether the
    // picker is finished, while Result says how it ended.
    EXPECT_TRUE(contract.HandBack(8));
    EXPECT_EQ(contract.Result(), PickerResult::Refused);
  }
  {
    PickerContract<int> contract(TestChain());
    Lookup opener;
    contract.SetOpener("uno", opener);  // names compare with their case
    EXPECT_TRUE(contract.HandBack(9));
    EXPECT_EQ(contract.Result(), PickerResult::UnknownOpcion);
    EXPECT_TRUE(opener.calls.empty());
  }
  {
    PickerContract<int> contract(TestChain());
    Rows opener;
    opener.repeated = true;
    contract.SetOpener("Tres", opener);
    // StayOpen is the one reply here that makes HandBack return false. The result stays Cancelled,
    // so closing the picker now would count as no choice.
    EXPECT_FALSE(contract.HandBack(3));  // stays open for another choice
    EXPECT_EQ(contract.Result(), PickerResult::Cancelled);
    opener.repeated = false;
    EXPECT_TRUE(contract.HandBack(4));
    // The same contract takes a second choice after the first was turned away; only 4 was written
    // and the repeated 3 was not.
    EXPECT_EQ(opener.written, std::vector<int>{4});
  }
}

TEST(PickerContractTest, AnOpenerThatLacksWhatItsNameNeedsIsRefusedAtRegistration) {
  PickerContract<int> contract(TestChain());
  Filter filter;
  // The mismatch is raised when the opener is registered, before any choice is made. The contract
  // stays usable, as the next registration under "Dos" shows.
  EXPECT_THROW(contract.SetOpener("Uno", filter), std::logic_error);
  EXPECT_NO_THROW(contract.SetOpener("Dos", filter));
  EXPECT_TRUE(contract.HandBack(5));
  EXPECT_EQ(filter.fClaveEmpleado, 5);
}
