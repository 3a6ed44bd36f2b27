/*
 * Instantiates the codec tables that the header declares extern, so files including it link to
 * these copies.
 */
#include "platform/content/value_codec.h"

namespace platform {

// Each line needs its extern template twin in the header; a type declared there but not
// instantiated here can fail to link.
template const ValueCodec& codecOf<bool>();
template const ValueCodec& codecOf<int>();
template const ValueCodec& codecOf<float>();
template const ValueCodec& codecOf<std::string>();
template const ValueCodec& codecOf<Vec2>();
template const ValueCodec& codecOf<Vec3>();
template const ValueCodec& codecOf<Color>();
template const ValueCodec& codecOf<Quat>();
template const ValueCodec& codecOf<ObjectRef>();
template const ValueCodec& codecOf<NodeRef>();
template const ValueCodec& codecOf<std::vector<int>>();
template const ValueCodec& codecOf<std::vector<float>>();
template const ValueCodec& codecOf<std::vector<std::string>>();
template const ValueCodec& codecOf<std::vector<Vec3>>();
template const ValueCodec& codecOf<std::vector<ObjectRef>>();
template const ValueCodec& codecOf<std::vector<NodeRef>>();

}  // namespace platform
