/*
 * Turns JSON scene and prefab documents into engine objects. The loading entry points all go
 * through buildHidden, which lets a Builder create the objects under an inactive holder, resolves
 * references between them once all exist, and then moves the top objects to their place. If
 * anything throws, the holder is destroyed and the error passed on. While building, file_,
 * objectPath_ and field_ follow the current position, because error messages are made from them;
 * they have to be set before the value they describe is read.
 */
#include "engine/scene/scene_loader.h"

#include <cstdint>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/json_text.h"

namespace hauler {
namespace {

using nlohmann::json;

// Scene and prefab files are hand-made pages and props; these bound what one load may ask for.
constexpr JsonLimits kSceneLimits{4u << 20, 64};
// Counted over one whole load. A prefab reference costs an extra count and an extra level, since
// buildObject runs once for the referring entry and once for the prefab's own root.
constexpr int kMaxObjects = 50000;
constexpr int kMaxObjectDepth = 48;  // through children and prefabs together

// Counts one level of object nesting for as long as it lives.
class NestingGuard {
 public:
  template <class Fail>
  NestingGuard(int& depth, int limit, Fail&& fail) : depth_(depth) {
    // fail has to throw. It runs before the increment, and a constructor that throws gets no
    // destructor call, so the depth stays balanced.
    if (depth_ >= limit) fail();
    ++depth_;
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

// A reference to another object, kept until all objects exist. The file root and the error
// location are stored here because the Builder has moved on by the time it is resolved.
struct Pending {
  std::string path;
  GameObject* fileRoot;  // what "./" paths start from
  std::function<void(GameObject&)> assign;
  std::string where;  // "file: object 'x' field 'y'"
};

// Holds the state of one load. The saved positions are restored only on the normal path, so a
// Builder is not to be used again after an exception; buildHidden makes a new one each time.
class Builder final : public LoadContext {
 public:
  Builder(Engine& engine, const std::filesystem::path& dataDir, GameObject& staging)
      : engine_(engine), dataDirText_(dataDir.string()), dataDir_(dataDir), staging_(staging) {}

  void deferObject(std::string path, std::function<void(GameObject&)> assign) override {
    // Must be called while the field is being read, when fileRoot_ and where() still describe it.
    pending_.push_back(Pending{std::move(path), fileRoot_, std::move(assign), where()});
  }
  const std::string& dataDir() const override { return dataDirText_; }
  Engine& engine() override { return engine_; }

  json readFile(const std::string& relative) {
    const std::filesystem::path p = dataDir_ / relative;
    try {
      // The size limit goes into the read itself, and the same limits bound the parsing.
      return parseJsonText(readTextFile(p, kSceneLimits.maxBytes), kSceneLimits);
    } catch (const JsonTextError& e) {
      throw SceneLoadError(relative + ": " + e.what() + " (" + p.string() + ")");
    }
  }

  void buildFile(const json& doc, const std::string& file, GameObject* parent) {
    const std::string savedFile = file_;
    file_ = file;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw SceneLoadError(file + ": expected {\"objects\": [...]}");
    // Without a parent the objects land under the holder, which is where lookup() searches first.
    for (const auto& o : doc["objects"]) buildObject(o, parent ? parent : &staging_, /*isFileRoot=*/true);
    file_ = savedFile;
  }

  GameObject& buildObject(const json& spec, GameObject* parent, bool isFileRoot) {
    if (!spec.is_object()) throw SceneLoadError(file_ + ": an object must be a JSON object");
    // Checked by hand because spec.value() would throw the JSON library's own type error, without
    // file or object.
    if (spec.contains("name") && !spec["name"].is_string()) {
      field_ = "name";
      fail("expected a string");
    }
    const std::string name = spec.value("name", std::string("GameObject"));
    if (++objectCount_ > kMaxObjects) fail("more than " + std::to_string(kMaxObjects) + " objects in one load");
    const NestingGuard nesting(objectDepth_, kMaxObjectDepth,
                               [&] { fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep"); });
    GameObject* savedRoot = fileRoot_;
    const std::string savedObject = objectPath_;
    // A child "Wheel" of "Truck" becomes "Truck/Wheel"; the root of a file starts a new path with
    // just its name.
    objectPath_ = objectPath_.empty() || isFileRoot ? name : objectPath_ + "/" + name;

    GameObject* obj =
        spec.contains("prefab") ? &instantiatePrefab(spec, name, parent) : &engine_.createObject(name, parent);
    // Set for file roots only, so "./" in an entry that refers to a prefab starts from the root of
    // the file holding that entry, not from the prefab's root.
    if (isFileRoot) fileRoot_ = obj;
    // Runs after the prefab has been built, so values given by the referring entry replace the
    // prefab's; its components and children are added to those already there.
    applyProperties(spec, *obj);
    rejectUnknownProperties(spec);

    // applyProperties leaves the last property name behind, which would otherwise show up in
    // errors about components or children.
    field_.clear();
    if (spec.contains("components")) {
      if (!spec["components"].is_array()) fail("\"components\" must be a list");
      for (const auto& c : spec["components"]) buildComponent(c, *obj);
    }
    if (spec.contains("children")) {
      if (!spec["children"].is_array()) fail("\"children\" must be a list");
      for (const auto& ch : spec["children"]) buildObject(ch, obj, false);
    }
    objectPath_ = savedObject;
    fileRoot_ = savedRoot;
    field_.clear();
    return *obj;
  }

  // An object built from a prefab file, renamed when the scene gives it a name of its own.
  GameObject& instantiatePrefab(const json& spec, const std::string& name, GameObject* parent) {
    field_ = "prefab";
    if (!spec["prefab"].is_string()) fail("expected a file path");
    const std::string prefabFile = spec["prefab"].get<std::string>();
    // Checked before the file is read, which ends the recursion of a prefab that includes itself.
    // Sixteen levels pass and the seventeenth fails.
    if (++depth_ > 16) fail("prefabs nest too deep (a prefab that includes itself?)");
    const json prefab = readFile(prefabFile);
    const std::string savedFile = file_;
    const std::string savedPath = objectPath_;
    file_ = prefabFile;
    if (!prefab.is_object() || !prefab.contains("objects") || !prefab["objects"].is_array() ||
        prefab["objects"].size() != 1)
      throw SceneLoadError(prefabFile + ": a prefab file holds exactly one object in \"objects\"");
    // Built as a file root, so paths and "./" references inside the prefab start from its own
    // object.
    GameObject& obj = buildObject(prefab["objects"][0], parent, true);
    file_ = savedFile;
    objectPath_ = savedPath;
    --depth_;
    // A prefab root "Crate" stays "Crate" when the entry has no name and becomes "Box" when it
    // says so. An explicit "GameObject" also renames, which is why the key itself is tested.
    obj.setName(name == "GameObject" && !spec.contains("name") ? obj.name() : name);
    return obj;
  }

  void applyProperties(const json& spec, GameObject& obj) {
    try {
      field_ = "tag";
      if (spec.contains("tag")) obj.setTag(str(spec["tag"]));
      field_ = "layer";
      if (spec.contains("layer")) {
        const json& layer = spec["layer"];
        // Negative and fractional numbers are refused by type, and the range is tested at 64 bits,
        // before the value is narrowed to int.
        if (!layer.is_number_unsigned() || layer.get<std::uint64_t>() > 31)
          fail("expected a whole number from 0 to 31");
        obj.setLayer(static_cast<int>(layer.get<std::uint64_t>()));
      }
      field_ = "position";
      if (spec.contains("position")) obj.transform().setLocalPosition(vec3(spec["position"]));
      field_ = "rotation";
      if (spec.contains("rotation")) obj.transform().setLocalEulerAngles(vec3(spec["rotation"]));
      field_ = "scale";
      if (spec.contains("scale")) obj.transform().setLocalScale(vec3(spec["scale"]));
      field_ = "active";
      if (spec.contains("active")) {
        if (!spec["active"].is_boolean()) fail("expected true or false");
        obj.setActive(spec["active"].get<bool>());
      }
    } catch (const SceneDataError& e) {
      // The codec's message says only what is wrong with the value; fail() adds file, object and
      // field.
      fail(e.what());
    }
  }

  void rejectUnknownProperties(const json& spec) {
    // A property that buildObject or applyProperties learns to read must be listed here too, or
    // files that use it are refused.
    static const char* known[] = {"name",  "tag",    "layer",      "position", "rotation",
                                  "scale", "active", "components", "children", "prefab"};
    for (const auto& item : spec.items()) {
      const std::string& key = item.key();
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
          std::end(known)) {
        field_ = key;
        fail("unknown object property");
      }
    }
  }

  void buildComponent(const json& spec, GameObject& obj) {
    field_ = "components";
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
      fail("each component needs a \"type\"");
    const std::string type = spec["type"].get<std::string>();
    const ComponentInfo* info = ComponentRegistry::get().find(type);
    if (!info) fail("unknown component type '" + type + "'");
    std::shared_ptr<Component> c = info->create();
    for (const auto& [key, value] : spec.items()) {
      if (key == "type") continue;
      field_ = type + "." + key;
      // Handled before the field lookup, so a registered field called "enabled" would not be
      // reached.
      if (key == "enabled") {
        if (!value.is_boolean()) fail("expected true or false");
        c->setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info->field(key);
      if (!f) fail("unknown field");
      try {
        f->read(*c, value, *this);
      } catch (const SceneDataError& e) {
        fail(e.what());
      } catch (const nlohmann::json::exception& e) {
        // Type errors of the JSON library get the same location as the other errors.
        fail(std::string("unusable value (") + e.what() + ")");
      }
    }
    field_.clear();
    // Added last, so the object receives a component whose plain fields are already filled;
    // references to objects follow in resolve().
    obj.addComponent(std::move(c));
  }

  void resolve() {
    // assign must not defer another object, since growing the list would invalidate this loop.
    for (auto& p : pending_) {
      // Looked up only now, so a reference may point to an object that appears later in the file.
      GameObject* target = lookup(p.path, p.fileRoot);
      if (!target) throw SceneLoadError(p.where + ": no object at path '" + p.path + "'");
      try {
        p.assign(*target);
      } catch (const SceneDataError& e) {
        throw SceneLoadError(p.where + ": " + e.what());
      }
    }
    pending_.clear();
  }

 private:
  GameObject* lookup(const std::string& path, GameObject* fileRoot) const {
    if (path.rfind("./", 0) == 0) {
      if (!fileRoot) return nullptr;
      // "./" alone is the file's root itself; "./Body/Wheel" looks for "Body/Wheel" beneath it.
      return path.size() == 2 ? fileRoot : fileRoot->findChild(std::string_view(path).substr(2));
    }
    if (path == ".") return fileRoot;
    const auto slash = path.find('/');
    const std::string top = path.substr(0, slash);
    auto search = [&](const GameObject& holder) -> GameObject* {
      for (auto& ch : holder.children())
        if (ch->name() == top && !ch->isDestroyed())
          return slash == std::string::npos ? ch.get() : ch->findChild(std::string_view(path).substr(slash + 1));
      return nullptr;
    };
    // Objects of this load win over objects of the same name already in the engine. If the path is
    // not found among them, the engine's roots are tried.
    if (GameObject* g = search(staging_)) return g;
    for (auto& r : engine_.roots())
      if (r->name() == top && !r->isDestroyed())
        return slash == std::string::npos ? r.get() : r->findChild(std::string_view(path).substr(slash + 1));
    return nullptr;
  }

  std::string where() const {
    std::string w = file_ + ": object '" + objectPath_ + "'";
    if (!field_.empty()) w += " field '" + field_ + "'";
    return w;
  }
  [[noreturn]] void fail(const std::string& msg) const { throw SceneLoadError(where() + ": " + msg); }
  std::string str(const json& j) const {
    if (!j.is_string()) fail("expected a string");
    return j.get<std::string>();
  }
  Vec3 vec3(const json& j) const {
    Vec3 v;
    // The codec wants a mutable context while this method is const. The cast is valid because
    // buildHidden creates its Builder as a non-const object.
    Builder& self = const_cast<Builder&>(*this);
    FieldCodec<Vec3>::read(j, self, v);
    return v;
  }

  Engine& engine_;
  std::string dataDirText_;
  std::filesystem::path dataDir_;
  GameObject& staging_;
  GameObject* fileRoot_ = nullptr;
  std::vector<Pending> pending_;
  std::string file_;
  std::string objectPath_;
  std::string field_;
  // Counts prefab files open inside one another; objectDepth_ counts nested buildObject calls.
  int depth_ = 0;
  int objectDepth_ = 0;
  int objectCount_ = 0;
};

// Builds under a hidden holder, fills references, then moves the new top objects to
// `parent` (or the top of the scene), which is when their awake hooks run.
std::vector<GameObject*> buildHidden(Engine& engine, const std::filesystem::path& dataDir,
                                     const std::function<void(Builder&)>& build, GameObject* parent) {
  GameObject& staging = engine.createObject("(loading)");
  // Must come before anything is built: under an active holder the awake hooks would run before
  // the references are filled.
  staging.setActive(false);
  std::vector<GameObject*> tops;
  try {
    Builder b(engine, dataDir, staging);
    build(b);
    b.resolve();
  } catch (...) {
    // Takes the half-built objects down with the holder, then passes on the original error.
    engine.destroy(staging);
    throw;
  }
  // The pointers are copied first because setParent changes the list of children being walked.
  for (auto& ch : staging.children()) tops.push_back(ch.get());
  for (GameObject* t : tops) t->setParent(parent, false);
  engine.destroy(staging);
  return tops;
}

}  // namespace

void SceneLoader::loadScene(Engine& engine, const std::string& sceneName) const {
  // "yard" becomes "scenes/yard.json" within the data folder.
  loadFile(engine, "scenes/" + sceneName + ".json");
}

void SceneLoader::loadFile(Engine& engine, const std::string& relativePath) const {
  buildHidden(
      engine, dataDir_, [&](Builder& b) { b.buildFile(b.readFile(relativePath), relativePath, nullptr); }, nullptr);
}

void SceneLoader::loadDocument(Engine& engine, const nlohmann::json& doc, const std::string& fileLabel) const {
  // The label serves for error messages; prefabs named in the document are still read from the
  // data folder.
  buildHidden(
      engine, dataDir_, [&](Builder& b) { b.buildFile(doc, fileLabel, nullptr); }, nullptr);
}

GameObject& SceneLoader::instantiate(Engine& engine, const std::string& relativePath, GameObject* parent) const {
  auto tops = buildHidden(
      engine, dataDir_,
      [&](Builder& b) {
        const json doc = b.readFile(relativePath);
        // Checked before building, which also guarantees that tops.front() below exists.
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
          throw SceneLoadError(relativePath + ": a prefab file holds exactly one object in \"objects\"");
        b.buildFile(doc, relativePath, nullptr);
      },
      parent);
  return *tops.front();
}

}  // namespace hauler
