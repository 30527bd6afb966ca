/*
 * Stores a viewing pose with float rotations and int translations, and builds the six canonical
 * poses as new heap objects that the caller owns. attach and detach register the pose with its
 * stack, and do so only once a stack has been set.
 */
#include "stack/pose.h"

#include <cmath>
#include <limits>

#include "stack/stack.h"

namespace {

// Truncation toward zero that stays defined for any float a caller may have stored.
int truncated(float angle) {
  if (std::isnan(angle)) return 0;
  const float limit = 2147483520.0f;  // the largest float below 2^31
  // Out-of-range values clamp to the int limits, so 3e9 reads as the int maximum.
  if (angle >= limit) return std::numeric_limits<int>::max();
  if (angle <= -limit) return std::numeric_limits<int>::min();
  // Truncates toward zero: 89.9 gives 89 and -0.5 gives 0.
  return static_cast<int>(angle);
}

}  // namespace

Pose::Pose() : rotation(3), translation(2) {
  for (int i = 0; i < 3; ++i) rotation[i] = 0.0f;
  translation[0] = 0;
  translation[1] = 0;
}

// Does nothing until setStack has been called.
void Pose::attach() {
  if (stack) stack->addPose(*this);
}

void Pose::detach() {
  if (stack) stack->removePose(*this);
}

int Pose::getXRotation() const { return truncated(rotation[0]); }
int Pose::getYRotation() const { return truncated(rotation[1]); }
int Pose::getZRotation() const { return truncated(rotation[2]); }

Pose* Pose::canonicalPose1() {
  Pose* pose = new Pose;
  pose->setYRotation(180);
  return pose;
}

Pose* Pose::canonicalPose2() {
  Pose* pose = new Pose;
  pose->setYRotation(90);
  return pose;
}

Pose* Pose::canonicalPose3() {
  Pose* pose = new Pose;
  pose->setXRotation(90);
  return pose;
}

// All rotations are zero.
Pose* Pose::reverseCanonicalPose1() { return new Pose; }

Pose* Pose::reverseCanonicalPose2() {
  Pose* pose = new Pose;
  pose->setYRotation(-90);
  return pose;
}

Pose* Pose::reverseCanonicalPose3() {
  Pose* pose = new Pose;
  pose->setXRotation(-90);
  return pose;
}
