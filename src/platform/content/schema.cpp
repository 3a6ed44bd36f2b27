#include "platform/content/schema.h"

#include <charconv>
#include <cstdlib>

#include "platform/scene/scene.h"

namespace platform {

const SettingField* ComponentSchema::field(std::string_view name) const {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

const Operation* ComponentSchema::operation(std::string_view name) const {
  for (const auto& op : operations)
    if (op.name == name) return &op;
  return nullptr;
}

Json ComponentSchema::toJson(const Component& c) const {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(c);
  return out;
}

namespace {

bool enumIndex(const Operation& op, std::string_view name, int& out) {
  for (size_t i = 0; i < op.enumNames.size(); ++i)
    if (op.enumNames[i] == name) {
      out = static_cast<int>(i);
      return true;
    }
  return false;
}

const char* kindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "true or false";
    case ArgumentKind::Int:
      return "an integer";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::Text:
      return "a text";
    case ArgumentKind::Vector:
      return "a vector";
    case ArgumentKind::Enum:
      return "an enum name";
    case ArgumentKind::Object:
      return "an object";
  }
  return "?";
}

}  // namespace

bool argumentFromJson(const Operation& op, const Json& j, const ReadContext& ctx, Argument& out,
                      std::string& error) {
  auto expected = [&] { return codec_detail::fail(error, kindName(op.argument), j); };
  switch (op.argument) {
    case ArgumentKind::None:
      if (!j.is_null()) return expected();
      out = std::monostate{};
      return true;
    case ArgumentKind::Bool: {
      bool v = false;
      if (!FieldCodec<bool>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case ArgumentKind::Int: {
      int v = 0;
      if (!FieldCodec<int>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case ArgumentKind::Float: {
      float v = 0.0f;
      if (!FieldCodec<float>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case ArgumentKind::Text: {
      std::string v;
      if (!FieldCodec<std::string>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case ArgumentKind::Vector: {
      Vec3 v{0.0f};
      if (!FieldCodec<Vec3>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case ArgumentKind::Enum: {
      int v = 0;
      if (j.is_string() && enumIndex(op, j.get<std::string>(), v)) {
        out = v;
        return true;
      }
      if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
          j.get<std::int64_t>() < static_cast<std::int64_t>(op.enumNames.size())) {
        out = static_cast<int>(j.get<std::int64_t>());
        return true;
      }
      return expected();
    }
    case ArgumentKind::Object: {
      ObjectRef v;
      if (!FieldCodec<ObjectRef>::read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
  }
  return expected();
}

bool argumentFromText(const Operation& op, std::string_view text, const Scene& scene, Argument& out,
                      std::string& error) {
  auto expected = [&] {
    error =
        std::string("expected ") + kindName(op.argument) + ", got \"" + std::string(text) + "\"";
    return false;
  };
  switch (op.argument) {
    case ArgumentKind::None:
      if (!text.empty()) return expected();
      out = std::monostate{};
      return true;
    case ArgumentKind::Bool:
      if (text == "true")
        out = true;
      else if (text == "false")
        out = false;
      else
        return expected();
      return true;
    case ArgumentKind::Int: {
      int v = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Float: {
      float v = 0.0f;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Text:
      out = std::string(text);
      return true;
    case ArgumentKind::Vector: {
      Vec3 v{0.0f};
      std::string_view rest = text;
      for (int i = 0; i < 3; ++i) {
        const auto comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), v[i]);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return expected();
        if (i < 2 && comma == std::string_view::npos) return expected();
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      }
      if (!rest.empty()) return expected();
      out = v;
      return true;
    }
    case ArgumentKind::Enum: {
      int v = 0;
      if (enumIndex(op, text, v)) {
        out = v;
        return true;
      }
      const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (r.ec == std::errc() && r.ptr == text.data() + text.size() && v >= 0 &&
          v < static_cast<int>(op.enumNames.size())) {
        out = v;
        return true;
      }
      return expected();
    }
    case ArgumentKind::Object: {
      Object* o = scene.find(text);
      if (!o) {
        error = "no object \"" + std::string(text) + "\"";
        return false;
      }
      out = ObjectRef(o);
      return true;
    }
  }
  return expected();
}

}  // namespace platform
