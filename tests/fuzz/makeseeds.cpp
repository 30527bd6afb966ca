// Writes the seed corpora of the fuzz targets with the system's own writers (the committed files under
// tests/fuzz/corpus are its output): `fuzz_makeseeds <corpus folder>`. IMG files have no writer here; their
// fixed layout is written by hand.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/exception.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/quadmesh.h"
#include "geometry/trimesh.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "image/colormap.h"
#include "image/image.h"
#include "image/imagewriter.h"
#include "image/voxelcalibration.h"
#include "image/voxelmatrix.h"
#include "images.h"
#include "scratch.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackwriter.h"

namespace fs = std::filesystem;

namespace {

// n points on an ellipse at height z; a space of 2 leaves z out.
template <class T>
Vertices<T> ring(int n, int space, double z, double radius) {
  Vertices<T> v(space, n, 0, 0);
  for (int i = 0; i < n; ++i) {
    // Points are spaced evenly by angle around (10, 8), the y radius being 0.75 of the x radius; n
    // = 4 and radius 4 give about (14, 8), (10, 11), (6, 8), (10, 5).
    const double angle = 2 * M_PI * i / n;
    v[i][0] = static_cast<T>(10 + radius * std::cos(angle));
    v[i][1] = static_cast<T>(8 + 0.75 * radius * std::sin(angle));
    // With space 2 the third coordinate is never written, so z is ignored.
    if (space > 2) v[i][2] = static_cast<T>(z);
  }
  return v;
}

// Levels of the given sizes, one above the other; a curve stack takes curves for levels.
template <class S>
S stackOf(const int* sizes, int height) {
  S stack;
  for (int k = 0; k < height; ++k) {
    // Level k has sizes[k] points at z = 2k with radius 4 + k, so the levels widen as they rise,
    // e.g. k = 2 sits at z = 4 with radius 6.
    const Vertices<float> level = ring<float>(sizes[k], 3, 2.0 * k, 4 + k);
    // Chosen at compile time, so only the branch for S has to compile: curve stacks get each level
    // wrapped in a Curve with the flag of the "closed" shape below, other stacks take the Vertices
    // directly.
    if constexpr (std::is_base_of_v<CurveStack<float>, S>)
      stack.append(Curve<float>(level, false));
    else
      stack.append(level);
  }
  return stack;
}

void writeShapes(const fs::path& folder) {
  const auto save = [&folder](const Shape<float>& shape, const std::string& name) {
    shape.save((folder / name).string(), true);
  };
  save(Vertices<float>(ring<float>(5, 3, 1, 3)), "points");
  // The int points are saved directly, outside the helper that takes a Shape<float>.
  Vertices<int>(ring<int>(4, 2, 0, 5)).save((folder / "points-int").string(), true);
  save(Curve<float>(ring<float>(6, 3, 0, 4), false), "closed");
  save(Curve<float>(ring<float>(3, 2, 0, 2), true), "open");
  const int varying[] = {5, 7, 4};
  save(stackOf<VertexStack<float>>(varying, 3), "levels");
  CurveStack<float> contours = stackOf<CurveStack<float>>(varying, 3);
  save(contours, "contours");
  // setOpen changes the same stack in place, so "open-contours" differs from "contours" only in
  // that flag.
  contours.setOpen(true);
  save(contours, "open-contours");
  const int constant[] = {4, 4, 4};
  // The quad mesh is built from three levels of four points each.
  QuadMesh<float> mesh(stackOf<CurveStack<float>>(constant, 3));
  save(mesh, "grid");
  mesh.setOpen(true);
  save(mesh, "open-grid");
  TriMesh<float> triangles(ring<float>(4, 3, 0, 3));
  triangles.append(Vector<float>(std::vector<float>{10, 8, 3}));
  // Four base points and the apex at index 4; triangle i joins base points i and (i + 1) % 4 to
  // the apex, the modulo closing the last side from 3 back to 0. Normals are computed only after
  // all triangles exist.
  for (unsigned int i = 0; i < 4; ++i) triangles.addTriangle(i, (i + 1) % 4, 4);
  triangles.computeNormals();
  save(triangles, "pyramid");
}

// Small images of every depth the reader takes, the 8-bit one also with a colour table.
void writeImages(const fs::path& folder) {
  ImageWriter writer;
  for (int depth : {8, 16, 24, 32}) {
    Image image(6, 4, depth);
    // The cast wraps the pattern into a byte, so i = 7 gives 259, stored as 3.
    for (std::size_t i = 0; i < image.dataLength(); ++i) image.getData()[i] = static_cast<unsigned char>(37 * i);
    writer.write(image, (folder / ("depth" + std::to_string(depth) + ".tif")).string(), true);
    // Only the 8-bit image gets the colour table and is written a second time as palette.tif.
    if (depth != 8) continue;
    Colormap map(256);
    for (int i = 0; i < 256; ++i) {
      map.getRed()[i] = static_cast<unsigned char>(i);
      map.getGreen()[i] = static_cast<unsigned char>(255 - i);
      map.getBlue()[i] = static_cast<unsigned char>(i / 2);
    }
    image.setColormap(map);
    writer.write(image, (folder / "palette.tif").string(), true);
  }
  // An IMG file: "0000" leads a 12-byte header, 512 x 512 pixels follow.
  std::string img = "0000";
  img.append(8, '\0');
  // Pixel bytes run from 0 to 250 and then repeat.
  for (int i = 0; i < 512 * 512; ++i) img.push_back(static_cast<char>(i % 251));
  // Opened in binary so the bytes, the header's zeros among them, are written as they are; the <<
  // of a std::string writes every character, embedded NULs included.
  std::ofstream((folder / "slice.img").string(), std::ios::binary) << img;
}

template <class T>
void writeVolume(const fs::path& folder, const std::string& name) {
  VoxelMatrix<T> volume(3, 4, 2);
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) volume(i, j, k) = static_cast<T>(i + 2 * j + 5 * k);
  VoxelCalibration calibration;
  calibration.setVoxelHeight(0.5f);
  calibration.setVoxelWidth(0.5f);
  calibration.setVoxelDepth(2.0f);
  volume.setVoxelCalibration(calibration);
  volume.save((folder / (name + ".vm")).string(), true);
  std::ofstream untyped((folder / (name + "-untyped.vm")).string(), std::ios::binary);
  // The same volume is also written by saveUnderFormat0 into a stream opened here, as a second
  // seed.
  volume.saveUnderFormat0(untyped);
}

void writeVolumes(const fs::path& folder) {
  // One seed pair per element type: unsigned char, int, float and double.
  writeVolume<unsigned char>(folder, "bytes");
  writeVolume<int>(folder, "ints");
  writeVolume<float>(folder, "floats");
  writeVolume<double>(folder, "doubles");
}

// Description files over the one slice image of the export target, read and written again by the stack's
// own reader and writer.
const char* const descriptions[][2] = {
    {"branching", R"(FileFormatVersion 1.04;
STACK "cell";
LengthUnitScale -6;
PIXWIDTH 0.5;
RELPOSITION 2;
SLICE "s0" "slice.tif";
SLICE "s1" "slice.tif";
SHIFT 2 -1;
SLICE "s2" "slice.tif";
ROTATE 3;
MODEL "body";
PRIMITIVE Polygon;
BeginCap true;
EndCap true;
MODEL "axis";
PRIMITIVE Polyline;
MODEL "marks";
PRIMITIVE Polypoint;
MODELITEM "body" "s0";
MODELITEMDATA 30,15 28,20 20,23 12,20 10,15 12,10 20,7 28,10;
MODELITEM "body" "s1";
MODELITEMDATA 32,15 29,21 20,25 11,21 8,15 11,9 20,5 29,9;
MODELITEM "body" "s2";
MODELITEMDATA 18,15 16,19 12,20 8,19 6,15 8,11 12,10 16,11;
TriangulationTag Begin;
MODELITEM "body" "s2";
MODELITEMDATA 34,15 32,19 28,20 24,19 22,15 24,11 28,10 32,11;
MODELITEM "axis" "s0";
MODELITEMDATA 20,15 21,16;
MODELITEM "axis" "s2";
MODELITEMDATA 20,15 22,17 23,18;
MODELITEM "marks" "s1";
MODELITEMDATA 5,5 35,25;
)"},
    {"simple", R"(FileFormatVersion 1.04;
STACK "tube";
PIXASPECT 1.5;
SLICE "a" "slice.tif";
POSITION 1;
SLICE "b" "slice.tif";
POSITION 4;
MODEL "tube";
PRIMITIVE Polygon;
MODELITEM "tube" "a";
MODELITEMDATA 10,10 30,10 30,20 10,20;
MODELITEM "tube" "b";
MODELITEMDATA 12,8 28,9 29,22 11,21;
TriangulationTag End;
)"},
};

void writeDescriptions(const fs::path& folder, const fs::path& work) {
  // The image goes into work, the folder of the name the reader is given, where the descriptions'
  // "slice.tif" is looked for.
  fuzz::writeSliceImage((work / "slice.tif").string());
  for (const auto& [name, text] : descriptions) {
    std::istringstream input(text);
    Stack stack;
    StackReader reader;
    reader.read(stack, input, (work / "in.vyr").string());
    // Reader messages are printed under the description's name and do not stop the run.
    for (const std::string& line : reader.getLog()) std::cerr << name << ": " << line << std::endl;
    const fs::path written = work / (std::string(name) + ".vyr");
    // A false result from write becomes an exception, which main turns into status 2.
    if (!StackWriter().write(stack, written.string())) throw std::runtime_error("cannot write " + written.string());
    // Seeds are made in work and then copied, replacing earlier seeds of the same name.
    fs::copy_file(written, folder / written.filename(), fs::copy_options::overwrite_existing);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the corpus folder, is required; otherwise usage is printed with status
  // 1.
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <corpus folder>" << std::endl;
    return 1;
  }
  const fs::path corpus = argv[1];
  const fs::path work = fuzz::scratchFolder();
  try {
    // One subfolder per fuzz target.
    for (const char* target : {"shapefile", "imagereader", "voxelmatrix", "export"})
      fs::create_directories(corpus / target);
    writeShapes(corpus / "shapefile");
    writeImages(corpus / "imagereader");
    writeVolumes(corpus / "voxelmatrix");
    writeDescriptions(corpus / "export", work);
  } catch (const Exception& error) {
    std::cerr << error;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 2;
  }
  return 0;
}
