// Loading shape files: what the writer writes reads back, and a header that announces an impossible space
// is refused with the file's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "foundation/fileformaterror.h"
#include "geometry/curvestack.h"
#include "geometry/trimesh.h"
#include "geometry/vertexstack.h"

namespace {

template <class T>
class NonFiniteCoordinates : public ::testing::Test {};
using FloatingTypes = ::testing::Types<float, double, long double>;
TYPED_TEST_SUITE(NonFiniteCoordinates, FloatingTypes);

// The coordinates of one vertex: NaN, negative NaN, both infinities and an ordinary number.
template <class T>
Vertices<T> nonFinite() {
  const T nan = std::numeric_limits<T>::quiet_NaN();
  const T inf = std::numeric_limits<T>::infinity();
  Vertices<T> v(5, 1, 0, 0);
  const T values[] = {nan, -nan, inf, -inf, T(0.5)};
  for (int k = 0; k < 5; ++k) v[0][k] = values[k];
  return v;
}

template <class T>
void expectNonFinite(const Vector<T>& x) {
  ASSERT_EQ(x.getSize(), 5);
  EXPECT_TRUE(std::isnan(x[0]) && !std::signbit(x[0]));
  EXPECT_TRUE(std::isnan(x[1]) && std::signbit(x[1]));
  EXPECT_EQ(x[2], std::numeric_limits<T>::infinity());
  EXPECT_EQ(x[3], -std::numeric_limits<T>::infinity());
  EXPECT_EQ(x[4], T(0.5));
}

}  // namespace

TYPED_TEST(NonFiniteCoordinates, WrittenVerticesAndStacksReadBack) {
  using T = TypeParam;
  std::stringstream text;
  nonFinite<T>().write(text);
  EXPECT_EQ(text.str(), "# 6\n# 5\n# 1\nnan -nan inf -inf 0.5\n");
  Vertices<T> back;
  back.read(text);
  ASSERT_EQ(back.getNumVertices(), 1);
  expectNonFinite(back[0]);

  VertexStack<T> stack;
  stack.append(nonFinite<T>());
  std::stringstream stackText;
  stack.write(stackText);
  VertexStack<T> stackBack;
  stackBack.read(stackText);
  ASSERT_EQ(stackBack.getHeight(), 1);
  expectNonFinite(stackBack[0][0]);
}

TEST(NonFiniteMeshFile, CoordinatesAndNormalsReadBack) {
  std::istringstream text("# 8\n# 3\n# 3\n0 0 0\nnan 0 -nan\n0 inf -inf\n# 1\n0 1 2\n# 1\n0 0 1\nnan 0 1\n0 -inf 0\n");
  TriMesh<float> mesh;
  mesh.read(text);
  ASSERT_EQ(mesh.getNumVertices(), 3);
  EXPECT_TRUE(std::isnan(mesh[1][0]) && std::signbit(mesh[1][2]));
  EXPECT_EQ(mesh[2][2], -std::numeric_limits<float>::infinity());
  EXPECT_EQ(mesh.getNumTriangles(), 1u);
}

TEST(ShapeFileHeader, ASpaceBeyondTheBoundIsRefusedNamingTheFile) {
  // The process id in the name keeps two runs of this test binary on one machine from writing the
  // same temporary file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("vyr-space-" + std::to_string(::getpid()) + ".txt")).string();
  // Each case pairs a header text with a loader of the kind whose number opens that header (6
  // Vertices, 1 Curve, 7 VertexStack, 2 CurveStack, 8 TriMesh). The second number is the space,
  // and each one here is to be refused: 2147483647 is the largest int, and the CurveStack<int>
  // case uses 100000.
  const struct { const char* text; std::function<void()> load; } cases[] = {
      {"# 6\n# 2147483647\n# 0\n", [&] { Vertices<float>().load(file); }},
      {"# 1\n# 2147483647\n# 0\n", [&] { Curve<double>().load(file); }},
      {"# 7\n# 2147483647\n# 0\n", [&] { VertexStack<float>().load(file); }},
      {"# 2\n# 100000\n# 0\n", [&] { CurveStack<int>().load(file); }},
      {"# 8\n# 2147483647\n# 0\n# 0\n# 0\n", [&] { TriMesh<float>().load(file); }},
  };
  for (const auto& c : cases) {
    // The temporary stream is flushed and closed at the end of this statement, so the text is on
    // disk before the loader opens the file.
    std::ofstream(file) << c.text;
    try {
      c.load();
      // Reached only when load returned normally. An exception of any type other than
      // FileFormatError escapes the loop and fails the test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FileFormatError& error) {
      // The error must carry the path that was loaded, not just a message.
      EXPECT_EQ(error.getFile(), file) << c.text;
    }
  }
  // An ordinary space without vertices still loads.
  std::ofstream(file) << "# 7\n# 3\n# 0\n";
  VertexStack<float> empty;
  empty.load(file);
  EXPECT_EQ(empty.getSpace(), 3);
  // Reached only when nothing escaped above. An escaping exception leaves the temporary file
  // behind.
  std::filesystem::remove(file);
}

// Another program may write coordinates with many more digits than ours: they read as the stream reads them.
TEST(ShapeFileNumbers, LongCoordinatesRead) {
  // Three hundred fives after the point. The stream rounds this to the nearest double,
  // 0.5555555555555556.
  const std::string longOne = "0." + std::string(300, '5');
  // The digits before the exponent are 10^-401, so with e400 the value is -10^-1. The stream has
  // to combine the two, or the 400-digit mantissa underflows and the exponent overflows.
  const std::string longZero = "-0." + std::string(400, '0') + "1e400";
  std::istringstream text("# 6\n# 2\n# 1\n" + longOne + " " + longZero + "\n");
  Vertices<double> v;
  v.read(text);
  ASSERT_EQ(v.getNumVertices(), 1);
  EXPECT_EQ(v[0][0], 0.5555555555555556);
  EXPECT_EQ(v[0][1], -0.1);
}
