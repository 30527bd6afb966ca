/*
 * Routes each notification a subject sends to the matching virtual callback. The sender is
 * recorded in subject for the length of that one call, so the callback can reach it through
 * currentSubject(). Every public form does the same thing: it wraps the call in a lambda and hands
 * it to deliver.
 */
#include "foundation/progressmonitor.h"

// The speaking subject is known for exactly one callback; afterwards there is none, even when this
// delivery was nested in another one.
template <class Callback>
void ProgressMonitor::deliver(ProgressSubject& s, Callback callback) {
  subject = &s;
  callback();
  subject = nullptr;
}

void ProgressMonitor::subjectStarted(ProgressSubject& s, const std::string& text) {
  // The lambda calls the one-argument virtual overload, so a derived monitor's override runs while
  // the subject is set.
  deliver(s, [&] { subjectStarted(text); });
}

void ProgressMonitor::subjectFinished(ProgressSubject& s, const std::string& text) {
  deliver(s, [&] { subjectFinished(text); });
}

void ProgressMonitor::subjectCanceled(ProgressSubject& s, const std::string& text) {
  deliver(s, [&] { subjectCanceled(text); });
}

void ProgressMonitor::subjectProgressed(ProgressSubject& s, const std::string& text) {
  deliver(s, [&] { subjectProgressed(text); });
}

void ProgressMonitor::subjectProgressed(ProgressSubject& s, unsigned int done, unsigned int total) {
  deliver(s, [&] { subjectProgressed(done, total); });
}

void ProgressMonitor::subjectWarning(ProgressSubject& s, const std::string& text) {
  deliver(s, [&] { subjectWarning(text); });
}

void ProgressMonitor::subjectError(ProgressSubject& s, const std::string& text) {
  deliver(s, [&] { subjectError(text); });
}
