/*
 * Reference-counted handle on a VertexServer. The sizing constructor makes a server and takes the
 * first reference. Copies and assign take another reference on the same server. releaseServer and
 * the destructor give that reference back, and detach swaps a shared server for a private copy.
 */
#include "geometry/vertexclient.h"

#include <ostream>

template <class T>
VertexClient<T>::VertexClient() : server(nullptr) {}

template <class T>
VertexClient<T>::VertexClient(int space, int size, int capacity, int growth)
    : server(new VertexServer<T>(space, size, capacity, growth)) {
  // A new server starts with no reference, so this one brings it to 1 and the last deref deletes
  // it.
  server->ref();
}

template <class T>
VertexClient<T>::VertexClient(const VertexClient<T>& c) : server(c.server) {
  if (server) server->ref();
}

template <class T>
VertexClient<T>& VertexClient<T>::operator=(const VertexClient<T>& other) {
  assign(other);
  return *this;
}

template <class T>
void VertexClient<T>::assign(const VertexClient<T>& other) {
  if (&other == this) return;
  if (other.server)
    setServer(*other.server);
  else
    releaseServer();
}

template <class T>
VertexClient<T>::~VertexClient() {
  releaseServer();
}

template <class T>
void VertexClient<T>::releaseServer() {
  VertexServer<T>* old = server;
  // The pointer is cleared before deref, which may delete the server, so the client never holds a
  // freed server.
  server = nullptr;
  if (old) old->deref();
}

template <class T>
void VertexClient<T>::detach() {
  // A count of 1 means this client is the only holder, so no copy is needed; the copy starts with
  // no reference and the ref below makes it 1.
  if (!server || server->getRefs() <= 1) return;
  VertexServer<T>* copy = new VertexServer<T>(*server);
  server->deref();
  server = copy;
  server->ref();
}

template <class T>
void VertexClient<T>::setServer(VertexServer<T>& s) {
  if (server == &s) return;
  // Take the new reference first: s may be kept alive only by the server being released.
  s.ref();
  releaseServer();
  server = &s;
}

template <class T>
void VertexClient<T>::print(const std::string& title, std::ostream& os) const {
  if (!title.empty()) os << title << std::endl;
  if (server)
    server->print(" Server:", os);
  else
    os << " Server: (nil)" << std::endl;
}

template class VertexClient<int>;
template class VertexClient<float>;
template class VertexClient<double>;
template class VertexClient<long double>;
