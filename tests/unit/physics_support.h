#pragma once
// Shared by the physics tests: a component that writes down the trigger notices its object
// hears, objects with volumes made in code, and a loop whose fixed step is the world's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "loop_support.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"

namespace fizzrun_test {

// Writes "name enter Other" and "name exit Other"; the optional reactions run after that.
struct Listener : platform::Component {
  Listener(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  void onTriggerEnter(platform::Object& other) override {
    log_->push_back(name_ + " enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(platform::Object& other) override {
    log_->push_back(name_ + " exit " + other.name());
    if (onExit) onExit(other);
  }
  std::function<void(platform::Object&)> onEnter, onExit;
  Log* log_;
  std::string name_;
};

// A loop whose fixed step is the world's, with every layer meeting every layer.
struct PhysicsFixture : ::testing::Test {
  Log log;  // declared first: destroying the loop still tells the survivors of each destruction
  platform::FrameLoop loop;
  platform::Scene& scene = loop.scene();

  PhysicsFixture() {
    platform::physics().install(loop);
    platform::physics().setLayerMatrix(platform::LayerMatrix());
  }
  ~PhysicsFixture() override { platform::physics().setLayerMatrix(platform::LayerMatrix()); }

  void frame() { loop.runFrame(kFrame); }

  // An object at `at` with a listener named after it.
  platform::Object& listening(const std::string& name, const platform::Vec3& at) {
    platform::Object& o = scene.createObject(name);
    o.node().setPosition(at);
    o.addComponent<Listener>(log, name);
    return o;
  }
  platform::Object& sphere(const std::string& name, const platform::Vec3& at, float radius,
                           bool trigger) {
    platform::Object& o = listening(name, at);
    auto& v = o.addComponent<platform::SphereVolume>();
    v.radius = radius;
    v.isTrigger = trigger;
    return o;
  }
  platform::Object& box(const std::string& name, const platform::Vec3& at,
                        const platform::Vec3& size, bool trigger,
                        const platform::Vec3& eulerDegrees = platform::Vec3(0.0f)) {
    platform::Object& o = listening(name, at);
    o.node().setLocalEulerAngles(eulerDegrees);
    auto& v = o.addComponent<platform::BoxVolume>();
    v.size = size;
    v.isTrigger = trigger;
    return o;
  }
};

}  // namespace fizzrun_test
