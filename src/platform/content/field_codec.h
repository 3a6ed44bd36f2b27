#pragma once
// One codec per value type: how a value reads from JSON (content files, stored records, script
// values), how it is written as JSON (content written back, the object report, the driver's
// dump), and, for the types stored records hold, how it is written into a stored record's text.
// Content, storage and the headless driver all convert through these and nothing else.
//
//   template <> struct FieldCodec<F> {
//     static bool read(const Json&, F&, const ReadContext&, std::string& error);
//     static Json write(const F&);
//     static void store(std::string& out, const F&);  // only types that stored records hold
//   };
//
// A stored record differs from written JSON in three ways: a float is the shortest text that
// reads back to the same float, an enum is its number, and an object is its name.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/assets.h"
#include "platform/content/json_number.h"
#include "platform/content/json_text.h"
#include "platform/core/enum_names.h"
#include "platform/core/float_text.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"

namespace platform {

// Resolves ids of the file being read. While checking content nothing is built yet, so object()
// is null and only has() and hasComponent() answer.
class IdResolver {
 public:
  virtual ~IdResolver() = default;
  virtual bool has(std::string_view id) const = 0;
  virtual bool hasComponent(std::string_view id, const ComponentType& type) const = 0;
  virtual Object* object(std::string_view id) const = 0;
};

struct ReadContext {
  const IdResolver& ids;
  const Assets& assets;
  bool building;  // false while only checking
};

template <class F, class = void>
struct FieldCodec;

// The types a stored record can hold.
template <class F>
concept Storable = requires(std::string& out, const F& v) {
  FieldCodec<F>::store(out, v);
};

namespace codec_detail {
inline std::string describe(const Json& j) { return describeJsonValue(j); }
inline bool fail(std::string& error, const std::string& expected, const Json& j) {
  error = "expected " + expected + ", got " + describe(j);
  return false;
}
template <class V, int N>
bool readFloats(const Json& j, V& out, std::string& error, const char* what, int minCount = N) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
    return fail(error, what, j);
  float read[N];  // a list that fails part way leaves the value whole
  for (int i = 0; i < static_cast<int>(j.size()); ++i)
    if (!jsonToFloat(j[static_cast<size_t>(i)], read[i])) return fail(error, what, j);
  for (int i = 0; i < static_cast<int>(j.size()); ++i) out[i] = read[i];
  return true;
}
template <class V, int N>
Json writeFloats(const V& v) {
  Json out = Json::array();
  for (int i = 0; i < N; ++i) out.push_back(floatToJson(v[i]));
  return out;
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static bool read(const Json& j, bool& out, const ReadContext&, std::string& error) {
    if (!j.is_boolean()) return codec_detail::fail(error, "true or false", j);
    out = j.get<bool>();
    return true;
  }
  static Json write(bool v) { return Json(v); }
  static void store(std::string& out, bool v) { out += v ? "true" : "false"; }
};

namespace codec_detail {
// Large unsigned numbers wrap when read as signed ones, so they are compared unsigned.
inline bool readInt32(const Json& j, int& out) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return false;
  } else if (!j.is_number_integer() || j.get<std::int64_t>() < INT32_MIN ||
             j.get<std::int64_t>() > INT32_MAX) {
    return false;
  }
  out = j.get<int>();
  return true;
}
}  // namespace codec_detail

template <>
struct FieldCodec<int> {
  static bool read(const Json& j, int& out, const ReadContext&, std::string& error) {
    if (!j.is_number_integer()) return codec_detail::fail(error, "an integer", j);
    if (!codec_detail::readInt32(j, out)) return codec_detail::fail(error, "a 32-bit integer", j);
    return true;
  }
  static Json write(int v) { return Json(v); }
  static void store(std::string& out, int v) { out += std::to_string(v); }
};

template <>
struct FieldCodec<float> {
  static bool read(const Json& j, float& out, const ReadContext&, std::string& error) {
    if (!jsonToFloat(j, out)) return codec_detail::fail(error, "a number", j);
    return true;
  }
  static Json write(float v) { return floatToJson(v); }
  // Infinities and NaN are stored as null, which reads back as "keep the field as it was".
  static void store(std::string& out, float v) {
    out += std::isfinite(v) ? shortestText(v) : "null";
  }
};

template <>
struct FieldCodec<std::string> {
  static bool read(const Json& j, std::string& out, const ReadContext&, std::string& error) {
    if (!j.is_string()) return codec_detail::fail(error, "a text", j);
    out = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v) { return Json(v); }
  static void store(std::string& out, const std::string& v) { out += Json(v).dump(); }
};

template <>
struct FieldCodec<Vec2> {
  static bool read(const Json& j, Vec2& out, const ReadContext&, std::string& error) {
    return codec_detail::readFloats<Vec2, 2>(j, out, error, "[x, y]");
  }
  static Json write(const Vec2& v) { return codec_detail::writeFloats<Vec2, 2>(v); }
};

template <>
struct FieldCodec<Vec3> {
  static bool read(const Json& j, Vec3& out, const ReadContext&, std::string& error) {
    return codec_detail::readFloats<Vec3, 3>(j, out, error, "[x, y, z]");
  }
  static Json write(const Vec3& v) { return codec_detail::writeFloats<Vec3, 3>(v); }
  static void store(std::string& out, const Vec3& v) {
    for (int i = 0; i < 3; ++i) {
      out += i ? ',' : '[';
      FieldCodec<float>::store(out, v[i]);
    }
    out += ']';
  }
};

// Colours are [r, g, b] or [r, g, b, a], each 0..1; alpha defaults to 1.
template <>
struct FieldCodec<Color> {
  static bool read(const Json& j, Color& out, const ReadContext&, std::string& error) {
    Color read = out;
    read.a = 1.0f;
    if (!codec_detail::readFloats<Color, 4>(j, read, error, "[r, g, b] or [r, g, b, a]", 3))
      return false;
    out = read;
    return true;
  }
  static Json write(const Color& v) { return codec_detail::writeFloats<Color, 4>(v); }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static bool read(const Json& j, Quat& out, const ReadContext& ctx, std::string& error) {
    Vec3 degrees;
    if (!FieldCodec<Vec3>::read(j, degrees, ctx, error)) return false;
    out = eulerDegrees(degrees);
    return true;
  }
  static Json write(const Quat& q) { return FieldCodec<Vec3>::write(toEulerDegrees(q)); }
};

// Enums are written by name and read by name or by number (as stored records hold them); a
// number without a name does not fit, since values index tables throughout the game.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(const Json& j, E& out, const ReadContext&, std::string& error) {
    const auto names = enumNames<E>();
    if (j.is_string()) {
      if (const auto named = parseEnum<E>(j.get<std::string>())) {
        out = *named;
        return true;
      }
    } else if (j.is_number_integer()) {
      // Past INT64_MAX a number wraps to a negative one here, which is refused too.
      const auto v = j.get<std::int64_t>();
      if (v >= 0 && v < static_cast<std::int64_t>(names.size())) {
        out = static_cast<E>(v);
        return true;
      }
    }
    std::string expected = "one of";
    for (auto n : names) expected.append(" ").append(n);
    return codec_detail::fail(error, expected, j);
  }
  static Json write(E v) {
    const std::string_view name = enumName(v);
    return name.empty() ? Json(static_cast<std::int64_t>(v)) : Json(std::string(name));
  }
  static void store(std::string& out, E v) { out += std::to_string(static_cast<std::int64_t>(v)); }
};

template <class X>
struct FieldCodec<std::vector<X>> {
  static bool read(const Json& j, std::vector<X>& out, const ReadContext& ctx, std::string& error) {
    if (!j.is_array()) return codec_detail::fail(error, "a list", j);
    std::vector<X> values;
    values.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      X value{};
      if (!FieldCodec<X>::read(j[i], value, ctx, error)) {
        error = "item " + std::to_string(i) + ": " + error;
        return false;
      }
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  }
  static Json write(const std::vector<X>& v) {
    Json out = Json::array();
    for (const auto& x : v) out.push_back(FieldCodec<X>::write(static_cast<const X&>(x)));
    return out;
  }
  static void store(std::string& out, const std::vector<X>& v) requires Storable<X> {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      FieldCodec<X>::store(out, static_cast<const X&>(v[i]));
    }
    out += ']';
  }
};

template <class X, std::size_t N>
struct FieldCodec<std::array<X, N>> {
  static bool read(const Json& j, std::array<X, N>& out, const ReadContext& ctx,
                   std::string& error) {
    if (!j.is_array() || j.size() != N)
      return codec_detail::fail(error, "a list of " + std::to_string(N), j);
    std::array<X, N> values{};
    for (size_t i = 0; i < N; ++i)
      if (!FieldCodec<X>::read(j[i], values[i], ctx, error)) {
        error = "item " + std::to_string(i) + ": " + error;
        return false;
      }
    out = std::move(values);
    return true;
  }
  static Json write(const std::array<X, N>& v) {
    Json out = Json::array();
    for (const auto& x : v) out.push_back(FieldCodec<X>::write(x));
    return out;
  }
};

namespace codec_detail {
inline bool readId(const Json& j, std::string& id, const ReadContext& ctx, std::string& error) {
  if (j.is_null()) {
    id.clear();
    return true;
  }
  if (!j.is_string()) return fail(error, "an object id or null", j);
  id = j.get<std::string>();
  if (!ctx.ids.has(id)) {
    error = "no object with id \"" + id + "\" in this file";
    return false;
  }
  return true;
}
inline Json writeId(const Object* o) {
  return o && !o->contentId().empty() ? Json(o->contentId()) : Json(nullptr);
}
}  // namespace codec_detail

template <>
struct FieldCodec<ObjectRef> {
  static bool read(const Json& j, ObjectRef& out, const ReadContext& ctx, std::string& error) {
    std::string id;
    if (!codec_detail::readId(j, id, ctx, error)) return false;
    out = id.empty() ? nullptr : ctx.ids.object(id);
    return true;
  }
  static Json write(const ObjectRef& v) { return codec_detail::writeId(v.get()); }
  // Objects do not outlive the run: a stored record keeps only the name.
  static void store(std::string& out, const ObjectRef& v) {
    out += v ? Json(v->name()).dump() : "null";
  }
};

template <>
struct FieldCodec<NodeRef> {
  static bool read(const Json& j, NodeRef& out, const ReadContext& ctx, std::string& error) {
    std::string id;
    if (!codec_detail::readId(j, id, ctx, error)) return false;
    out = id.empty() ? nullptr : ctx.ids.object(id);
    return true;
  }
  static Json write(const NodeRef& v) { return codec_detail::writeId(v.object().get()); }
};

// A component reference names the object; the component is the first of the field's type there.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool read(const Json& j, Ref<T>& out, const ReadContext& ctx, std::string& error) {
    std::string id;
    if (!codec_detail::readId(j, id, ctx, error)) return false;
    if (id.empty()) {
      out = nullptr;
      return true;
    }
    const ComponentType& type = componentTypeOf<T>();
    if (!ctx.ids.hasComponent(id, type)) {
      error =
          "object \"" + id + "\" has no " + (type.name.empty() ? "such" : type.name) + " component";
      return false;
    }
    if (ctx.building) {
      Object* o = ctx.ids.object(id);
      out = o ? o->getComponent<T>() : nullptr;
    }
    return true;
  }
  static Json write(const Ref<T>& v) { return codec_detail::writeId(v ? &v->object() : nullptr); }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static bool read(const Json& j, AssetRef<T>& out, const ReadContext& ctx, std::string& error) {
    if (j.is_null()) {
      out = AssetRef<T>();
      return true;
    }
    if (!j.is_string())
      return codec_detail::fail(error, std::string("a ") + T::kAssetKind + " name", j);
    const T* asset = ctx.assets.find<T>(j.get<std::string>());
    if (!asset) {
      error = std::string("unknown ") + T::kAssetKind + " \"" + j.get<std::string>() + "\"";
      return false;
    }
    out = AssetRef<T>(asset);
    return true;
  }
  static Json write(const AssetRef<T>& v) {
    const std::string* name = v ? assets().nameOf<T>(v.get()) : nullptr;
    return name ? Json(*name) : Json(nullptr);
  }
};

}  // namespace platform
