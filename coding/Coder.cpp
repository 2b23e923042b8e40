#include <linkcoder/Coder.h>

namespace linkcoder {

// Out of line so that the vtable of the coder tree is emitted once, here.
TCoderComponent::~TCoderComponent() = default;

}  // namespace linkcoder
