// Scenes, scene registration and background loading, and object templates.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named set of root objects. The world owns the loaded scenes.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string _name;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// A background scene load. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return _sceneName; }

private:
    friend class World;
    std::string _sceneName;
    float _progress = 0;
    bool _done = false;
    bool _unload = false;
    int _framesWaited = 0;
};

// A recipe for an object tree. Instantiating runs it on a fresh object placed where asked.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    bool IsValid() const { return static_cast<bool>(build); }
};

GameObject& Instantiate(const Template& what, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const Template& what, Transform* parent = nullptr);

}  // namespace engine
