#pragma once

// The alignment of a stack slice with the slice before it: a shift in whole pixels and a rotation in degrees.
class Registration {
public:
  Registration() = default;
  Registration(int hor, int ver, int angle);
  Registration(int hor, int ver, float angle);

  void setHorShift(int shift) { horShift = shift; }
  int getHorShift() const { return horShift; }
  void setVerShift(int shift) { verShift = shift; }
  int getVerShift() const { return verShift; }
  void setRotationAngle(float angle) { rotationAngle = angle; }
  float getRotationAngle() const { return rotationAngle; }

  bool isNull() const;
  bool operator==(const Registration& other) const;
  bool operator!=(const Registration& other) const { return !(*this == other); }
  Registration operator+(const Registration& other) const;
  Registration operator-(const Registration& other) const;

private:
  int horShift = 0;
  int verShift = 0;
  float rotationAngle = 0.0f;
};
