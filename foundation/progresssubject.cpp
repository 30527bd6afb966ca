/*
 * Keeps a list of monitor pointers and fans each notification out to them through notifyAll, in
 * the order they were added. Each notify form wraps the matching ProgressMonitor call, which
 * records this subject as the speaker for that call.
 */
#include "foundation/progresssubject.h"

#include <algorithm>
#include <ostream>

#include "foundation/progressmonitor.h"

ProgressSubject& ProgressSubject::operator=(const ProgressSubject& other) {
  if (this != &other) {
    // An assigned subject starts fresh, as a copy does: the other's monitors and cancel request
    // are not taken over, and its own are dropped.
    monitors.clear();
    canceled = false;
  }
  return *this;
}

void ProgressSubject::addMonitor(ProgressMonitor& m) {
  // A monitor added twice is kept once, so it is notified once per event.
  if (std::find(monitors.begin(), monitors.end(), &m) == monitors.end()) monitors.push_back(&m);
}

void ProgressSubject::removeMonitor(ProgressMonitor& m) {
  // Removes every occurrence; a monitor not in the list leaves the list unchanged.
  monitors.erase(std::remove(monitors.begin(), monitors.end(), &m), monitors.end());
}

// By position, re-reading the length at every step: a callback may add or remove monitors of this
// subject while the notification is under way.
template <class Deliver>
void ProgressSubject::notifyAll(Deliver deliver) {
  for (std::size_t i = 0; i < monitors.size(); ++i) deliver(*monitors[i]);
}

void ProgressSubject::notifyStarted(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectStarted(*this, text); });
}

void ProgressSubject::notifyFinished(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectFinished(*this, text); });
}

void ProgressSubject::notifyCanceled(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectCanceled(*this, text); });
}

void ProgressSubject::notifyProgressed(unsigned int done, unsigned int total) {
  notifyAll([&](ProgressMonitor& m) { m.subjectProgressed(*this, done, total); });
}

void ProgressSubject::notifyProgressed(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectProgressed(*this, text); });
}

void ProgressSubject::notifyWarning(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectWarning(*this, text); });
}

void ProgressSubject::notifyError(const std::string& text) {
  notifyAll([&](ProgressMonitor& m) { m.subjectError(*this, text); });
}

void ProgressSubject::print(std::ostream& s, const std::string& label) const {
  s << label << std::endl;
  s << "Monitors: " << monitors.size() << std::endl;
}
