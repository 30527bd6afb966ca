#pragma once
#include <iosfwd>
#include <string>

#include "geometry/vertexserver.h"

// The handle on a vertex server from which every shape derives. Copies share the server; only detach gives
// a client private coordinates.
template <class T>
class VertexClient {
public:
  VertexClient();
  VertexClient(int space, int size, int capacity, int growth);
  VertexClient(const VertexClient<T>& c);
  virtual VertexClient<T>& operator=(const VertexClient<T>& other);
  virtual void assign(const VertexClient<T>& other);
  virtual ~VertexClient();
  virtual void detach();

  void setServer(VertexServer<T>& s);
  VertexServer<T>* getServer() { return server; }
  const VertexServer<T>* getServer() const { return server; }

  void print(const std::string& title, std::ostream& os) const;

protected:
  // Drops this client's reference and leaves it without a server.
  void releaseServer();

  VertexServer<T>* server;
};
