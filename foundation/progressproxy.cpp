/*
 * Turns each callback it receives as a monitor into the matching notification to its own monitors,
 * and passes cancel down to the sub-operation.
 */
#include "foundation/progressproxy.h"

ProgressProxy& ProgressProxy::operator=(const ProgressProxy& other) {
  if (this != &other) {
    ProgressMonitor::operator=(other);
    ProgressSubject::operator=(other);
  }
  return *this;
}

void ProgressProxy::subjectStarted(const std::string& text) { notifyStarted(text); }

void ProgressProxy::subjectFinished(const std::string& text) { notifyFinished(text); }

void ProgressProxy::subjectCanceled(const std::string& text) { notifyCanceled(text); }

void ProgressProxy::subjectProgressed(const std::string& text) { notifyProgressed(text); }

void ProgressProxy::subjectProgressed(unsigned int done, unsigned int total) { notifyProgressed(done, total); }

void ProgressProxy::cancel() {
  // currentSubject() is set only while a callback is under way, so the sub-operation is reached
  // only from inside one; the proxy itself is always marked.
  if (hasSubject()) currentSubject()->cancel();
  ProgressSubject::cancel();
}
