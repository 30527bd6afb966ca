/*
 * Checks ProgressProxy, which both monitors a sub-operation's ProgressSubject and acts as a
 * subject to its own monitors. Relay wires a subject to a proxy and the proxy to a Recorder. The
 * tests check which notifications get through, how a cancel travels back to the sub-operation, and
 * what a copy keeps.
 */
#include "foundation/progressproxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/progresstesting.h"

namespace {

// An outer operation's view: the sub-operation reports through a proxy to monitor M.
struct Relay {
  ProgressSubject sub;
  ProgressProxy proxy;
  Recorder watcher;
  // The proxy listens to sub and the watcher listens to the proxy, so notifications flow from sub
  // through the proxy to the watcher.
  Relay() {
    sub.addMonitor(proxy);
    proxy.addMonitor(watcher);
  }
};

TEST(ProgressProxyRelay, PassesProgressButNotWarningsOrErrors) {
  Relay relay;
  relay.sub.notifyStarted("a");
  relay.sub.notifyProgressed(2u, 9u);
  relay.sub.notifyProgressed("b");
  relay.sub.notifyWarning("w");
  relay.sub.notifyError("e");
  relay.sub.notifyCanceled("c");
  relay.sub.notifyFinished("f");
  // Warning and error stop at the proxy. Started, both progress forms, canceled and finished pass
  // on, in order.
  const std::vector<std::string> expected = {"started a", "progressed 2/9", "progressed b", "canceled c",
                                             "finished f"};
  EXPECT_EQ(relay.watcher.log, expected);
  ProgressSubject* proxyAsSubject = &relay.proxy;
  // Each forwarded notification names the proxy as its speaker, not the sub-operation.
  for (ProgressSubject* speaker : relay.watcher.speakers) EXPECT_EQ(speaker, proxyAsSubject);
}

// Cancels whichever subject is speaking, from inside its callback.
class Canceler : public ProgressMonitor {
public:
  // The canceler listens to the proxy, so currentSubject here is the proxy.
  void subjectProgressed(unsigned int, unsigned int) override { currentSubject()->cancel(); }
};

TEST(ProgressProxyCancel, OutsideNotificationOnlyOwnFlag) {
  Relay relay;
  // A cancel from outside any notification sets only the proxy's own flag.
  relay.proxy.cancel();
  EXPECT_TRUE(relay.proxy.isCanceled());
  EXPECT_FALSE(relay.sub.isCanceled());
}

TEST(ProgressProxyCancel, InsideNotificationReachesSubOperation) {
  Relay relay;
  Canceler canceler;
  relay.proxy.addMonitor(canceler);
  // The proxy is speaking on sub's behalf inside the notification, so the cancel reaches sub as
  // well.
  relay.sub.notifyProgressed(1u, 2u);
  EXPECT_TRUE(relay.proxy.isCanceled());
  EXPECT_TRUE(relay.sub.isCanceled());
}

TEST(ProgressProxyCopy, SubjectSideStartsEmpty) {
  Relay relay;
  relay.proxy.cancel();
  // Copying and assignment take neither monitors, the cancel flag nor the subject link, and
  // assignment also drops the target's own monitor.
  ProgressProxy copy(relay.proxy);
  EXPECT_EQ(copy.numMonitors(), 0);
  EXPECT_FALSE(copy.isCanceled());
  EXPECT_FALSE(copy.hasSubject());
  ProgressProxy target;
  Recorder r;
  target.addMonitor(r);
  target = relay.proxy;
  EXPECT_EQ(target.numMonitors(), 0);
  EXPECT_FALSE(target.isCanceled());
}

}  // namespace
