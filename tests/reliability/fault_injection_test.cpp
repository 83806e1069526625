// Every fault the board can commit, struck at sampled transactions of each
// operation: the operation ends in time, says what happened in the
// operator's words, never passes a film it did not judge, leaves the
// counters alone when it aborts, and the next film after recovery is judged.
#include <gtest/gtest.h>

#include <iostream>
#include <cstdlib>
#include <random>

#include "burn/burn_objects.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "support/sim_fixture.h"
#include "support/tester_rig.h"

namespace vn {
namespace {

using std::chrono::milliseconds;

enum class Operation { Connection, NormalRun, DifferenceRun, Burn };

const char* OperationName(Operation op) {
  switch (op) {
    case Operation::Connection: return "connection";
    case Operation::NormalRun: return "normal-run";
    case Operation::DifferenceRun: return "difference-run";
    case Operation::Burn: return "burn";
  }
  return "?";
}

constexpr int kCasesPerOperation = 200;
constexpr auto kLateBy = milliseconds(40);
// The longest any one case may take: the link check's 15 attempts at the
// shortened deadline, plus the operation itself and a generous margin.
constexpr auto kCaseBound = milliseconds(5000);
// The longest the board may take to deliver its late answers after a case.
constexpr auto kQuietBound = milliseconds(5000);
// The seed of the fixed set of cases the test command runs; VN_FAULT_SEED
// gives another (scripts/check draws one at random and prints it).
constexpr std::uint32_t kFixedSeed = 4820;

std::uint32_t CaseSeed() {
  const char* chosen = std::getenv("VN_FAULT_SEED");
  return chosen != nullptr && *chosen != '\0' ? static_cast<std::uint32_t>(std::stoul(chosen)) : kFixedSeed;
}

// A configuration of 16 objects of 70 bytes (two chunks each), written once.
std::string BurnFile() {
  static const std::string path = [] {
    std::string text = "[COMMENTS]\r\nSaved by: fault table\r\n";
    for (int object = 0; object < 16; ++object) {
      text += "[OBJECT_T7 INSTANCE 0]\r\nOBJECT_ADDRESS=" + std::to_string(0x0800 + 80 * object) + "\r\n";
      text += "OBJECT_SIZE=70\r\n";
      for (int k = 0; k < 70; ++k) text += std::to_string(k) + " 1 DATA=" + std::to_string((object + k) & 0xFF) + "\r\n";
    }
    const std::string file = test::TestFolderPath("fault-table").string() + ".xcfg";
    EXPECT_TRUE(WriteFileAtomically(file, text));
    return file;
  }();
  return path;
}

struct Case {
  SimFault fault;
  std::uint64_t index;  // transaction of the operation, from 0
};

class FaultInjectionTest : public ::testing::TestWithParam<Operation> {
 protected:
  // Runs the operation once; true when it completed as a healthy board would.
  static bool Perform(test::TesterRig& rig, Operation op, RunOutcome& outcome) {
    switch (op) {
      case Operation::Connection:
        return rig.Connect();
      case Operation::NormalRun:
      case Operation::DifferenceRun:
        rig.tester.state().diffCriterionEnabled = op == Operation::DifferenceRun;
        outcome = rig.tester.RunTest();
        return outcome.judged;
      case Operation::Burn:
        return BurnConfigurationFile(rig.tester.controller(), BurnFile(), rig.tester.state().burnImage).outcome ==
               BurnOutcome::Burned;
    }
    return false;
  }

  static void Prepare(test::TesterRig& rig, Operation op) {
    if (op != Operation::Connection) {
      ASSERT_TRUE(rig.ConnectAndConfirm());
    }
  }

  // Transactions of one healthy operation.
  static std::uint64_t TransactionsOf(Operation op) {
    test::TesterRig rig(FilmProfile{}, test::FastTesterOptions());
    Prepare(rig, op);
    const std::uint64_t before = rig.board.transactions();
    RunOutcome outcome;
    EXPECT_TRUE(Perform(rig, op, outcome));
    return rig.board.transactions() - before;
  }

  // After the fault: the board comes back (re-plugged when it was removed),
  // every late answer has been delivered, and the board is reconnected. After
  // a connection or a burn the fault struck, the connection sequence runs
  // again: an answer the link paired with the wrong request (answers carry no
  // request number) can leave the controller in a state the tester never saw.
  static void Recover(test::TesterRig& rig, Operation op) {
    rig.board.SetFaultPlan({});
    if (!rig.board.plugged() || rig.tester.link().linkLost()) {
      rig.tester.HandleDeviceChange({DeviceChange::Kind::Removal, rig.tester.link().devicePath()});
      rig.board.Plug();
      rig.tester.HandleDeviceChange({DeviceChange::Kind::Arrival, rig.board.bridgePath()});
    }
    ASSERT_TRUE(rig.board.WaitUntilQuiet(kQuietBound)) << "late answers were never read";
    const bool controllerRewritten = op == Operation::Connection || op == Operation::Burn;
    if (controllerRewritten && rig.tester.connection().controllerReady) {
      ConnectionOutcome outcome = ConnectionOutcome::Interrupted;
      for (int step = 0; step < 3 && outcome == ConnectionOutcome::Interrupted; ++step)
        outcome = rig.tester.RunConnectionStep();
    }
    if (!rig.tester.connection().controllerReady) {
      ASSERT_TRUE(rig.Connect()) << ::testing::PrintToString(rig.LogLines());
    }
    rig.tester.ConfirmCriterion(Criterion::ValueRange);
  }

  // The operation runs with short deadlines, so a dropped answer costs
  // milliseconds; everything expected of it holds whether or not a healthy
  // exchange also ran out of time. Preparing and recovering run with the
  // production deadlines.
  void RunCase(Operation op, const Case& c) {
    test::TesterRig rig(FilmProfile{}, test::FastTesterOptions());
    Prepare(rig, op);
    const Counters countersBefore = rig.tester.state().counters;
    FaultPlan plan;
    plan.lateBy = kLateBy;
    plan.at[rig.board.transactions() + c.index] = c.fault;
    rig.board.SetFaultPlan(plan);

    RunOutcome outcome;
    bool completed = false;
    const MonotonicTimePoint start = MonotonicClock::now();
    {
      test::ShortDeadlines shortDeadlines(rig.tester.link(), rig.tester.controller());
      completed = Perform(rig, op, outcome);
    }
    EXPECT_LT(MonotonicClock::now() - start, kCaseBound);
    const std::vector<std::string> lines = rig.LogLines();

    if (op == Operation::NormalRun || op == Operation::DifferenceRun) {
      if (!outcome.judged) {
        EXPECT_EQ(rig.tester.state().verdictText, kAbortedVerdict);
        EXPECT_EQ(rig.tester.state().counters, countersBefore) << "an aborted film is not counted";
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_TRUE(last == "测试板无应答，测试中止" || last == "控制器无响应，测试中止" || last == "测试板应答错误，测试中止")
            << last;
      } else if (outcome.passed) {
        // A film that passed was read completely: every value is one the controller acquired.
        const auto& acquired = rig.sim().acquiredValues();
        EXPECT_TRUE(std::equal(acquired.begin(), acquired.end(),
                               rig.tester.state().run.measuredValues.values.begin()));
      }
    }
    if (op == Operation::Burn && !completed) {
      EXPECT_TRUE(rig.tester.log().Contains("更新烧录文件失败 ( 9: 5:30)"));
      EXPECT_FALSE(rig.tester.log().Contains("更新烧录文件成功 ( 9: 5:30)"));
    }

    Recover(rig, op);
    if (HasFatalFailure()) return;
    const RunOutcome after = rig.tester.RunTest();
    EXPECT_TRUE(after.judged) << ::testing::PrintToString(rig.LogLines());
    EXPECT_TRUE(after.passed) << "the next film after the board is back is judged correctly";
  }
};

TEST_P(FaultInjectionTest, SampledFaultsEndInTimeAndRecover) {
  const Operation op = GetParam();
  const std::uint64_t transactions = TransactionsOf(op);
  ASSERT_GT(transactions, 10u);
  const std::uint32_t seed = CaseSeed();
  std::cout << OperationName(op) << ": " << transactions << " transactions, " << kCasesPerOperation
            << " cases, seed " << seed << " (replay with VN_FAULT_SEED=" << seed << ")\n";
  std::mt19937 random(seed);
  const std::vector<SimFault> kinds = AllSimFaults();
  for (int i = 0; i < kCasesPerOperation; ++i) {
    // Every kind in turn, at a random transaction of the operation.
    const Case c{kinds[i % kinds.size()], std::uniform_int_distribution<std::uint64_t>(0, transactions - 1)(random)};
    SCOPED_TRACE(std::string(OperationName(op)) + " " + SimFaultName(c.fault) + " at transaction " +
                 std::to_string(c.index) + " (seed " + std::to_string(seed) + ")");
    RunCase(op, c);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultInjectionTest,
                         ::testing::Values(Operation::Connection, Operation::NormalRun, Operation::DifferenceRun,
                                           Operation::Burn),
                         [](const auto& info) {
                           std::string name = OperationName(info.param);
                           std::erase(name, '-');
                           return name;
                         });

// Faults of the controller rather than the link: a page that never comes and
// a self test that never ends.
TEST(ControllerFaultTest, StuckControllerAbortsTheRun) {
  struct StuckCase {
    const char* name;
    FilmProfile profile;
  };
  FilmProfile wrongPage;
  wrongPage.pageSkew = 1.0;  // no page command ever takes
  FilmProfile endlessSelfTest;
  endlessSelfTest.selfTestNeverEnds = true;
  const StuckCase cases[] = {{"wrong page for ever", wrongPage}, {"self test never finishes", endlessSelfTest}};
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TesterRig rig(c.profile, test::FastTesterOptions());
    ASSERT_TRUE(rig.ConnectAndConfirm());
    // Only the polling bound is shortened: every exchange is answered in time.
    test::ShortDeadlines shortDeadlines(rig.tester.link(), rig.tester.controller(),
                                        {LinkTiming{}.answerTimeout, test::kShortPollBound});
    const RunOutcome outcome = rig.tester.RunTest();
    EXPECT_FALSE(outcome.judged);
    EXPECT_EQ(rig.tester.state().verdictText, kAbortedVerdict);
    EXPECT_EQ(rig.LogLines().back(), "控制器无响应，测试中止");
    EXPECT_EQ(rig.tester.state().counters, Counters{});
  }
}

}  // namespace
}  // namespace vn
