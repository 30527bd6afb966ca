/*
 * Checks ProgressSubject's list of monitors: each notification kind reaches every listed monitor
 * with the subject as speaker, a duplicate add is ignored, and a monitor may add or remove
 * monitors from inside a callback. Also checks the cancel flag, that copies start with no monitors
 * and no cancel, and the text print writes. Recorder keeps one log entry and one speaker per call
 * it receives.
 */
#include "foundation/progresssubject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/progressmonitor.h"
#include "tests/foundation/progresstesting.h"

namespace {

// Sends one notification of each kind with its own argument, so the log shows both order and
// content.
void notifyEveryKind(ProgressSubject& s) {
  s.notifyStarted("a");
  s.notifyProgressed(1u, 4u);
  s.notifyProgressed("b");
  s.notifyWarning("c");
  s.notifyError("d");
  s.notifyCanceled("e");
  s.notifyFinished("f");
}

const std::vector<std::string> everyKind = {"started a", "progressed 1/4", "progressed b", "warning c",
                                            "error d",   "canceled e",     "finished f"};

TEST(ProgressSubjectNotify, EveryKindReachesMonitorsWithSpeaker) {
  ProgressSubject subject;
  Recorder first, second;
  subject.addMonitor(first);
  subject.addMonitor(second);
  notifyEveryKind(subject);
  EXPECT_EQ(first.log, everyKind);
  EXPECT_EQ(second.log, everyKind);
  for (ProgressSubject* speaker : first.speakers) EXPECT_EQ(speaker, &subject);
  // Outside a notification a monitor has no current subject; it is set only while a callback runs.
  EXPECT_FALSE(first.hasSubject());
  EXPECT_EQ(first.currentSubject(), nullptr);
}

TEST(ProgressSubjectNotify, DuplicateAddAndSingleRemove) {
  ProgressSubject subject;
  Recorder m;
  subject.addMonitor(m);
  // Adding a monitor that is already listed is ignored, so a single removal takes it off and it
  // hears nothing more.
  subject.addMonitor(m);
  subject.notifyStarted("x");
  EXPECT_EQ(m.log.size(), 1u);
  subject.removeMonitor(m);
  subject.notifyStarted("y");
  EXPECT_EQ(m.log.size(), 1u);
  Recorder other;
  subject.removeMonitor(other);  // not listed: no effect
  EXPECT_EQ(subject.numMonitors(), 0);
}

TEST(ProgressSubjectNotify, BaseMonitorIgnoresEverything) {
  ProgressSubject subject;
  ProgressMonitor quiet;
  subject.addMonitor(quiet);
  notifyEveryKind(subject);
  // The base monitor's callbacks do nothing, and afterwards it still has no current subject.
  EXPECT_FALSE(quiet.hasSubject());
}

// A monitor that registers another one during a notification: the newcomer hears the same notification.
class Recruiter : public ProgressMonitor {
public:
  explicit Recruiter(ProgressMonitor& recruit) : recruit(recruit) {}
  // The recruit is appended to the list being walked, so the same pass reaches it and it hears
  // this same start.
  void subjectStarted(const std::string&) override { currentSubject()->addMonitor(recruit); }

private:
  ProgressMonitor& recruit;
};

TEST(ProgressSubjectNotify, MonitorAddedDuringNotificationHearsIt) {
  ProgressSubject subject;
  Recorder late;
  Recruiter recruiter(late);
  subject.addMonitor(recruiter);
  subject.notifyStarted("now");
  EXPECT_EQ(late.log, std::vector<std::string>{"started now"});
}

// A monitor that removes itself: the next one moves into its position and is skipped in this pass.
class Leaver : public ProgressMonitor {
public:
  void subjectStarted(const std::string&) override { currentSubject()->removeMonitor(*this); }
};

TEST(ProgressSubjectNotify, RemovalShiftsPositions) {
  ProgressSubject subject;
  Leaver leaver;
  Recorder next;
  subject.addMonitor(leaver);
  subject.addMonitor(next);
  subject.notifyStarted("one");
  // The Recorder moved into the leaver's position, which had already been passed, so it missed
  // one. By the next notification it is first in the list.
  EXPECT_TRUE(next.log.empty());
  subject.notifyStarted("two");
  EXPECT_EQ(next.log, std::vector<std::string>{"started two"});
}

TEST(ProgressSubjectCancel, FlagAndReset) {
  ProgressSubject subject;
  EXPECT_FALSE(subject.isCanceled());
  subject.cancel();
  EXPECT_TRUE(subject.isCanceled());
  // reset clears the cancel flag.
  subject.reset();
  EXPECT_FALSE(subject.isCanceled());
}

TEST(ProgressSubjectCopy, TakesNeitherMonitorsNorCancel) {
  ProgressSubject subject;
  Recorder m;
  subject.addMonitor(m);
  subject.cancel();
  ProgressSubject copy(subject);
  EXPECT_EQ(copy.numMonitors(), 0);
  EXPECT_FALSE(copy.isCanceled());

  ProgressSubject target;
  Recorder t;
  target.addMonitor(t);
  target.cancel();
  // Assignment drops the target's own monitor and cancel flag rather than merging them with the
  // source's.
  target = subject;
  EXPECT_EQ(target.numMonitors(), 0);
  EXPECT_FALSE(target.isCanceled());

  ProgressSubject& self = subject;
  // Self-assignment leaves the subject untouched: its one monitor and its cancel flag stay.
  subject = self;
  EXPECT_EQ(subject.numMonitors(), 1);
  EXPECT_TRUE(subject.isCanceled());
}

TEST(ProgressSubjectPrint, LabelAndMonitorCount) {
  ProgressSubject subject;
  Recorder a, b;
  subject.addMonitor(a);
  subject.addMonitor(b);
  std::ostringstream out;
  subject.print(out, "Reader");
  // The label comes first, then the monitor count, each on its own line.
  EXPECT_EQ(out.str(), "Reader\nMonitors: 2\n");
}

}  // namespace
