/*
 * Recorder is a ProgressMonitor that turns each notification into one text line in log and, at the
 * same index in speakers, stores what currentSubject() returned at that moment, so tests can check
 * both the order of messages and the subject active for each.
 */
#pragma once
// A monitor shared by the progress tests.
#include <string>
#include <vector>

#include "foundation/progressmonitor.h"

// Records every notification as one line, with whether a subject was speaking.
class Recorder : public ProgressMonitor {
public:
  std::vector<std::string> log;
  std::vector<ProgressSubject*> speakers;

  void subjectStarted(const std::string& t) override { note("started " + t); }
  void subjectFinished(const std::string& t) override { note("finished " + t); }
  void subjectCanceled(const std::string& t) override { note("canceled " + t); }
  void subjectProgressed(const std::string& t) override { note("progressed " + t); }
  void subjectProgressed(unsigned int d, unsigned int n) override {
    note("progressed " + std::to_string(d) + "/" + std::to_string(n));
  }
  void subjectWarning(const std::string& t) override { note("warning " + t); }
  void subjectError(const std::string& t) override { note("error " + t); }

private:
  void note(const std::string& line) {
    log.push_back(line);
    // Pushed in step with log, so log[i] and speakers[i] always describe the same notification.
    speakers.push_back(currentSubject());
  }
};

