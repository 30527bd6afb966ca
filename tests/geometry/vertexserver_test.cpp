/*
 * Tests for the vertex server and the clients that share it. A server is a pool of coordinate
 * vectors (slots) with a size in use, a capacity, a growth step and a reference count. The server
 * tests cover the sizing defaults, growth, slot address stability, append and deep copy. The
 * client tests cover the reference count, detaching only when shared, assignment and the dump
 * text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/valueerror.h"
#include "geometry/vertexclient.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;

TEST(VertexServer, SizingRulesTable) {
  // Arguments are space, size, capacity and growth. A zero capacity becomes the size and a zero
  // growth becomes the capacity. In the last row, capacity 2 is below size 4, so it is raised to 4
  // and growth follows it to 4.
  const struct { int size, capacity, growth, wantCapacity, wantGrowth; } cases[] = {
      {5, 0, 0, 5, 5}, {5, 8, 2, 8, 2}, {0, 0, 0, 0, 0}, {4, 2, 0, 4, 4} /* capacity raised to the size */};
  for (auto& c : cases) {
    VertexServer<float> s(3, c.size, c.capacity, c.growth);
    EXPECT_EQ(s.getSize(), c.size);
    EXPECT_EQ(s.getCapacity(), c.wantCapacity);
    EXPECT_EQ(s.getGrowth(), c.wantGrowth);
    EXPECT_EQ(s.getRefs(), 0);
    // Every slot up to the capacity, not only those in use, holds a vector of the space dimension.
    for (int i = 0; i < s.getCapacity(); ++i) EXPECT_EQ(s[i].getSize(), 3);
  }
}

TEST(VertexServer, GrowthSteps) {
  VertexServer<double> s(2, 10, 0, 0);
  // Growth defaulted to 10, so asking for 11 adds one step and gives capacity 20. A server with
  // zero capacity and zero growth grows straight to the requested size.
  s.setSize(11);
  EXPECT_EQ(s.getCapacity(), 20);
  VertexServer<double> one(2, 0, 0, 0);
  one.setSize(3);
  EXPECT_EQ(one.getCapacity(), 3);
  EXPECT_EQ(one.getSize(), 3);
}

TEST(VertexServer, SlotsKeepTheirAddressWhenGrowingAndCoordinatesWhenShrinking) {
  VertexServer<int> s(2, 1, 1, 1);
  s[0] = vec<int>({7, 8});
  Vector<int>* first = &s[0];
  // Growing from 1 to 1000 keeps the address of slot 0. Shrinking and regrowing afterwards brings
  // back the old coordinates, so shrinking does not clear slots.
  s.setSize(1000);
  EXPECT_EQ(first, &s[0]);
  s.setSize(1);
  s.setSize(1000);
  EXPECT_EQ(s[0], vec<int>({7, 8}));
}

TEST(VertexServer, SetCapacityCutsSlotsAndSize) {
  VertexServer<float> s(1, 5, 8, 0);
  // Cutting the capacity below the size cuts the size with it. A negative capacity throws
  // bad_alloc.
  s.setCapacity(2);
  EXPECT_EQ(s.getCapacity(), 2);
  EXPECT_EQ(s.getSize(), 2);
  s.setCapacity(0);
  EXPECT_EQ(s.getCapacity(), 0);
  EXPECT_EQ(s.getSize(), 0);
  EXPECT_THROW(s.setCapacity(-1), std::bad_alloc);
}

TEST(VertexServer, AppendCopiesVerticesInUse) {
  // a has size 3, capacity 3 and growth 3. Only b's two slots in use are copied, not its capacity
  // of 5, so a ends at size 5 and one growth step gives capacity 6.
  VertexServer<float> a(2, 3, 3, 3), b(2, 2, 5, 0);
  b[0] = vec<float>({1, 2});
  b[1] = vec<float>({3, 4, 5});  // a slot keeps its own length
  a.append(b);
  EXPECT_EQ(a.getSize(), 5);
  EXPECT_EQ(a.getCapacity(), 6);
  EXPECT_EQ(a[4], vec<float>({3, 4, 5}));
}

TEST(VertexServer, AppendRefusals) {
  VertexServer<float> a(2, 3, 0, 0), b(3, 1, 0, 0);
  const std::string where = "void VertexServer<T>::append(const VertexServer&)";
  // Both refusals leave the receiving server unchanged.
  expectError<ValueError>([&] { a.append(a); }, where, "Cannot append server to itself");
  expectError<ValueError>([&] { a.append(b); }, where, "Incompatible server space dimension");
  EXPECT_EQ(a.getSize(), 3);
}

TEST(VertexServer, CopyIsDeepWithSpareSlotsAndNoReferences) {
  // The client creates a server with capacity 4 and growth 3. The copy keeps these, starts with no
  // references, and holds its own coordinates.
  VertexClient<double> holder(1, 2, 4, 3);
  VertexServer<double>& s = *holder.getServer();
  s[0] = vec<double>({1.5});
  VertexServer<double> copy(s);
  EXPECT_EQ(copy.getRefs(), 0);
  EXPECT_EQ(copy.getCapacity(), 4);
  EXPECT_EQ(copy.getGrowth(), 3);
  copy[0][0] = 9;
  EXPECT_EQ(s[0][0], 1.5);
}

TEST(VertexClient, ReferenceCountingAndDeletionAtLastRelease) {
  auto* a = new VertexClient<float>(3, 5, 0, 0);
  VertexServer<float>* server = a->getServer();
  // Each client copy adds a reference to the one server, and each deleted client removes one.
  EXPECT_EQ(server->getRefs(), 1);
  auto* b = new VertexClient<float>(*a);
  auto* c = new VertexClient<float>(*b);
  EXPECT_EQ(server->getRefs(), 3);
  delete a;
  delete b;
  EXPECT_EQ(server->getRefs(), 1);
  delete c;  // deletes the server; the sanitizer build checks there is no leak or double free
}

TEST(VertexClient, DetachOnlyWhenShared) {
  VertexClient<int> a(2, 3, 6, 0);
  VertexServer<int>* original = a.getServer();
  // With a single reference, detach keeps the same server. Once b shares it, detach gives b a copy
  // that keeps capacity 6, and each server is left with one reference.
  a.detach();
  EXPECT_EQ(a.getServer(), original);
  VertexClient<int> b(a);
  b.detach();
  EXPECT_NE(b.getServer(), original);
  EXPECT_EQ(b.getServer()->getCapacity(), 6);
  EXPECT_EQ(b.getServer()->getRefs(), 1);
  EXPECT_EQ(original->getRefs(), 1);
}

TEST(VertexClient, AssignAndSetServer) {
  VertexClient<double> a(2, 1, 0, 0), none;
  VertexServer<double>* server = a.getServer();
  // Self-assignment and setting a client's own server leave the count at 1. Assigning an empty
  // client drops b's server and its reference.
  a.assign(a);
  EXPECT_EQ(server->getRefs(), 1);
  a.setServer(*server);
  EXPECT_EQ(server->getRefs(), 1);
  VertexClient<double> b(a);
  b.assign(none);
  EXPECT_EQ(b.getServer(), nullptr);
  EXPECT_EQ(server->getRefs(), 1);
}

TEST(VertexServer, DerefOfUnattachedServerKeepsIt) {
  auto* s = new VertexServer<float>(1, 1, 0, 0);
  // With no references, deref leaves the server alive at zero, and the caller deletes it.
  s->deref();
  EXPECT_EQ(s->getRefs(), 0);
  delete s;
}

TEST(VertexClient, DumpWithoutServer) {
  VertexClient<float> c;
  std::ostringstream os;
  c.print("Title", os);
  EXPECT_EQ(os.str(), "Title\n Server: (nil)\n");
}

TEST(VertexServer, DumpHeaderLines) {
  VertexServer<int> s(2, 0, 3, 4);
  std::ostringstream os;
  s.print("", os);
  const std::string text = os.str();
  // The header lines appear in this order: refs, space, capacity, size, growth.
  EXPECT_NE(text.find("  refs     = 0\n  space    = 2\n  capacity = 3\n  size     = 0\n  growth   = 4\n"),
            std::string::npos);
  // rfind with position 0 only matches at the start, so this checks that the dump opens with the
  // address line.
  EXPECT_EQ(text.rfind("  address  = ", 0), 0u);
}
