#include "stack/registration.h"

namespace {

// Brings a sum or difference of two angles of [0, 360) back into range; one step is enough for them.
float wrapAngle(float angle) {
  if (angle < 0.0f) return angle + 360.0f;
  if (angle >= 360.0f) return angle - 360.0f;
  return angle;
}

// Shifts come from description files; wrap instead of overflowing.
int addShift(int a, long long b) { return static_cast<int>(static_cast<long long>(a) + b); }

}  // namespace

Registration::Registration(int hor, int ver, int angle)
    : horShift(hor), verShift(ver), rotationAngle(static_cast<float>(angle)) {}

Registration::Registration(int hor, int ver, float angle) : horShift(hor), verShift(ver), rotationAngle(angle) {}

bool Registration::isNull() const { return rotationAngle == 0.0f && horShift == 0 && verShift == 0; }

bool Registration::operator==(const Registration& other) const {
  return horShift == other.horShift && verShift == other.verShift && rotationAngle == other.rotationAngle;
}

Registration Registration::operator+(const Registration& other) const {
  return Registration(addShift(horShift, other.horShift), addShift(verShift, other.verShift),
                      wrapAngle(rotationAngle + other.rotationAngle));
}

Registration Registration::operator-(const Registration& other) const {
  return Registration(addShift(horShift, -static_cast<long long>(other.horShift)),
                      addShift(verShift, -static_cast<long long>(other.verShift)),
                      wrapAngle(rotationAngle - other.rotationAngle));
}
