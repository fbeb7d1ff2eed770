// Owners of the protocol objects the saver makes: each destroys its object when it ends, so that
// whatever fails part-way gives back what was made before it.
#pragma once

#include <memory>

namespace platform::wayland {

// `Destroy` is the object's destructor request (or a release, where the interface has one).
template <class TObject, void (*Destroy)(TObject*)>
struct TProtocolDestroyer {
  void operator()(TObject* object) const {
    if (object != nullptr) Destroy(object);
  }
};

template <class TObject, void (*Destroy)(TObject*)>
using TOwned = std::unique_ptr<TObject, TProtocolDestroyer<TObject, Destroy>>;

}  // namespace platform::wayland
