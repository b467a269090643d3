// CRTP helper for UI components that derive from an engine base class other than Component itself
// (Graphic, Selectable): gives Clone() through the copy constructor, as ComponentOf does.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace nl {

template <class Derived, class Base>
class UiComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  uint8_t DeclaredHooks() const override { return DeclaredHooksOf<Derived>(*this); }
};

}  // namespace nl
