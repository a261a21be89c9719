// Scene files: what a good file builds, and one clear message for every kind of fault.

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "support/recorder.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

// Writes small JSON files to a temporary scene folder, loads them into a World and checks either
// the objects built or the exact error text. One broad scene covers fields, references, prefab
// overrides, courses and button clicks. A table of faulty files then goes through loadError, which
// returns the loader's message, and each row must also leave the world empty. Small generators
// build the inputs too large to write out, and the last test puts faulty build lists through
// readBuildList. This ring prefab serves the broad scene twice, as a single instance and as the
// item of a course.
const char* kRing = R"({"format": 1, "root": {"name": "Ring", "tag": "Checkpoint",
  "components": [{"type": "Probe", "target": "/Glow", "title": "ring"}],
  "children": [{"name": "Glow", "components": [{"type": "Probe", "count": 1}]}]}})";

// Takes the text of a JSON array, brackets included, and wraps it as a scene of format 1.
// Positions in the expected errors therefore begin at /objects/0.
std::string scene(const std::string& objects) {
  return R"({"format": 1, "objects": )" + objects + "}";
}

// Loads "s.json" from the files given; returns the loader's error ("" on success).
std::string loadError(World& world, std::map<std::string, std::string> files) {
  // The folder lives only until this function returns, which is enough because loadNow finishes
  // the load before it returns.
  SceneFolder folder(files);
  world.scenes().setAssets(folder.path());
  // Setting the list directly spares each case a scenes.json, so an error can concern only the
  // scene and its prefabs.
  world.scenes().setBuildList({{"S", 0, "s.json"}});
  return world.scenes().loadNow("S");
}

// One scene holds all the features together, so that references between them are tested too: a
// button that targets a component of another object, and prefab instances that each have their own
// Glow.
TEST(SceneFile, BuildsFieldsPrefabsOverridesCoursesAndClicks) {
  World world;
  // Probe and Recorder are looked up by the type names in the JSON, so they must be registered
  // before the load.
  registerTestTypes(world.types());
  SceneFolder folder({{"prefabs/ring.json", kRing}, {"s.json", scene(R"([
    {"name": "Panel", "active": false},
    {"name": "Manager", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Recorder", "label": "m", "recordPerFrame": false},
       {"type": "Probe", "count": 7, "speed": 2.5, "title": "hello", "flag": true,
        "offset": [1, 0, -1], "tint": "#ff000080", "target": "/Panel", "recorder": ".",
        "panels": ["/Panel", "./Child"], "values": [4, 5]}],
     "children": [{"name": "Child"}]},
    {"prefab": "prefabs/ring.json", "name": "Gate", "position": [0, 0, 10],
     "overrides": {"#Probe": {"title": "gate"}, "Glow#Probe": {"count": 9}, "Glow": {"active": false}}},
    {"name": "Course", "course": {"prefab": "prefabs/ring.json", "itemName": "Ring",
      "waypoints": [[0, 0, 0], [0, 0, 100], [100, 0, 100]]}},
    {"name": "Start", "components": [{"type": "Button", "onClick": [
       {"target": "/Manager", "operation": "Press"},
       {"target": "/Manager#Probe", "operation": "SetNumber", "argument": 3}]}]}
  ])")}});
  world.scenes().setAssets(folder.path());
  world.scenes().setBuildList({{"S", 0, "s.json"}});
  ASSERT_EQ(world.scenes().loadNow("S"), "");

  SceneObject* manager = world.findPath("/Manager");
  ASSERT_NE(manager, nullptr);
  // A turn of 90 degrees about y carries forward from +z to +x. The tolerance covers rounding in
  // the rotation.
  EXPECT_NEAR(manager->transform().forward().x, 1.0f, 1e-5f);
  // A single number in the file scales all three axes alike.
  EXPECT_EQ(manager->transform().localScale(), glm::vec3(2.0f));
  // A reference, not a copy: the click at the end of the test changes this same Probe, and p must
  // show it.
  const Probe& p = *manager->component<Probe>();
  EXPECT_EQ(p.count, 7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.title, "hello");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.offset, glm::vec3(1, 0, -1));
  // The last two hex digits are the alpha: 0x80 is 128, so the value is 128 / 255, about 0.502.
  EXPECT_NEAR(p.tint.w, 128.0f / 255.0f, 1e-6f);
  // Panel is inactive in the file, and a reference must still find it.
  EXPECT_EQ(p.target.get(), world.findPath("/Panel"));
  // "." means the object that holds the component, and the field's type then selects the Recorder
  // on it.
  EXPECT_EQ(p.recorder.get(), manager->component<Recorder>());
  // This has to be an assertion that ends the test, since the next line indexes the list and would
  // read past the end of a shorter one.
  ASSERT_EQ(p.panels.size(), 2u);
  // "./Child" starts from the object holding the component, while "/Panel" starts from the top of
  // the scene.
  EXPECT_EQ(p.panels[1].get(), world.findPath("/Manager/Child"));

  SceneObject* gate = world.findPath("/Gate");
  ASSERT_NE(gate, nullptr);
  // The instance gives its own name and position but no tag, so the tag of the prefab's root comes
  // through.
  EXPECT_EQ(gate->tag(), "Checkpoint");
  // An override key with nothing before the # addresses the root of the prefab; here "gate"
  // replaces "ring".
  EXPECT_EQ(gate->component<Probe>()->title, "gate");
  // The prefab says "/Glow", yet the scene has no such top-level object. Inside an instance the
  // leading slash stands for the instance's root, so each ring finds its own Glow.
  EXPECT_EQ(gate->component<Probe>()->target.get(), gate->findChild("Glow"))
      << "a prefab's references resolve inside the instance";
  // "Glow#Probe" reaches a component of a child and turns its count from 1 into 9.
  EXPECT_EQ(gate->findChild("Glow")->component<Probe>()->count, 9);
  // A key without # changes the object itself instead of one of its components.
  EXPECT_FALSE(gate->findChild("Glow")->activeSelf());

  SceneObject* course = world.findPath("/Course");
  // One item is built for each of the three waypoints, as children of the object that holds the
  // course.
  ASSERT_EQ(course->childCount(), 3u);
  // Names count from 1 while children count from 0, so child 1 is "Ring 2".
  EXPECT_EQ(course->child(1).name(), "Ring 2");
  // The first leg goes from (0, 0, 0) to (0, 0, 100), which is straight along +z.
  EXPECT_NEAR(course->child(0).transform().forward().z, 1.0f, 1e-5f) << "faces the next ring";
  // The second leg goes from (0, 0, 100) to (100, 0, 100), so this ring has turned to +x.
  EXPECT_NEAR(course->child(1).transform().forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(course->child(2).transform().forward().x, 1.0f, 1e-5f)
      << "the last keeps the heading";

  // One click must run both entries of onClick: Press is found through the object alone, SetNumber
  // through the component named after the #.
  ASSERT_TRUE(world.findPath("/Start")->component<Button>()->click());
  EXPECT_EQ(p.pressed, 1);
  // The argument 3 in the file must arrive as a whole number.
  EXPECT_EQ(p.lastArgument, 3);
}

// One faulty input: the files to write, of which s.json is the scene that gets loaded, and the
// full message expected. The text in what tells the rows apart for a reader and takes no part in
// the comparison.
struct FaultCase {
  const char* what;
  std::map<std::string, std::string> files;
  std::string error;
};

class SceneFileFaults : public ::testing::TestWithParam<FaultCase> {};

// The message is compared as a whole, so wording, file name and position are all fixed by the
// table. The world must also be as empty as before the load, even when the fault lies in a late
// part of the file.
TEST_P(SceneFileFaults, OneClearErrorAndNothingBuilt) {
  World world;
  registerTestTypes(world.types());
  EXPECT_EQ(loadError(world, GetParam().files), GetParam().error);
  // Roots and behaviours are checked separately, because a component left registered after its
  // object was dropped would show up only in the second list.
  EXPECT_TRUE(world.roots().empty());
  EXPECT_TRUE(world.behaviours().empty());
}

// 300 nested arrays, enough to pass the limit of 256 levels whatever surrounds them. The text is
// valid JSON, so depth is the only fault.
const std::string kDeep = std::string(300, '[') + std::string(300, ']');

// A course of `n` waypoints along a line.
std::string waypoints(int n) {
  std::string list;
  // The separator goes before each entry except the first: n = 3 gives [[0, 0, 0], [0, 0, 1], [0,
  // 0, 2]]. A trailing comma would make the file fail as invalid JSON instead of on its number of
  // waypoints.
  for (int i = 0; i < n; ++i)
    list += (i ? ", [0, 0, " : "[0, 0, ") + std::to_string(i) + "]";
  return "[" + list + "]";
}

// Prefab files p0.json ... p<n-1>.json, each holding the next as its child, and a scene of p0.
std::map<std::string, std::string> prefabChain(int n) {
  std::map<std::string, std::string> files{{"s.json", scene(R"([{"prefab": "p0.json"}])")}};
  for (int i = 0; i < n; ++i) {
    // The last file holds a plain object, so the chain ends without a missing file or a cycle and
    // can fail on depth alone.
    const std::string child = i + 1 < n ? R"({"prefab": "p)" + std::to_string(i + 1) + R"(.json"})"
                                        : R"({"name": "Leaf"})";
    files["p" + std::to_string(i) + ".json"] =
        R"({"format": 1, "root": {"children": [)" + child + "]}}";
  }
  return files;
}

// Prefab files f0 ... f<levels-1>, each with `fan` copies of the next: fan^levels objects.
std::map<std::string, std::string> prefabFan(int levels, int fan) {
  std::map<std::string, std::string> files{{"s.json", scene(R"([{"prefab": "f0.json"}])")}};
  for (int i = 0; i < levels; ++i) {
    std::string children;
    // The second condition leaves the last level without children, which ends the recursion. With
    // 3 levels and a fan of 2 the scene holds 1 + 2 + 4 = 7 objects.
    for (int c = 0; c < fan && i + 1 < levels; ++c)
      children +=
          (c ? ", " : "") + std::string(R"({"prefab": "f)") + std::to_string(i + 1) + R"(.json"})";
    files["f" + std::to_string(i) + ".json"] =
        R"({"format": 1, "root": {"children": [)" + children + "]}}";
  }
  return files;
}

// Syntax faults give line and column, the others a path into the JSON. In the last row 51
// characters and 3 open levels precede the brackets, so level 257 opens at column 51 + 254 = 305.
// In the chain, p49 is the fiftieth prefab; its child is the first past 100 levels, as each link
// adds two. The fan of 6 levels by 10 would make 111111 objects while staying shallow, so the
// object limit stops it. The argument 4294967296 is 2^32, which would become 0 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileFaults,
    ::testing::Values(
        FaultCase{"invalid JSON",
                  {{"s.json", "{\"format\": 1,\n \"objects\": [,]}"}},
                  "s.json:2:14: invalid JSON: syntax error while parsing value - unexpected ','; "
                  "expected '[', '{', or a literal"},
        FaultCase{"format",
                  {{"s.json", R"({"format": 2, "objects": []})"}},
                  "s.json:/format: expected \"format\": 1"},
        FaultCase{"unknown type",
                  {{"s.json", scene(R"([{"name": "A", "components": [{"type": "Rocket"}]}])")}},
                  "s.json:/objects/0/components/0/type: unknown component type \"Rocket\""},
        FaultCase{"unknown field",
                  {{"s.json", scene(R"([{"components": [{"type": "Probe", "cuont": 1}]}])")}},
                  "s.json:/objects/0/components/0/cuont: Probe has no field \"cuont\""},
        FaultCase{"unknown object key",
                  {{"s.json", scene(R"([{"nmae": "A"}])")}},
                  "s.json:/objects/0/nmae: unknown key \"nmae\""},
        FaultCase{"wrong kind",
                  {{"s.json", scene(R"([{"components": [{"type": "Probe", "count": "7"}]}])")}},
                  "s.json:/objects/0/components/0/count: expected whole number, found text"},
        FaultCase{
            "wrong kind in a list",
            {{"s.json", scene(R"([{"components": [{"type": "Probe", "values": [1, 2.5]}]}])")}},
            "s.json:/objects/0/components/0/values/1: expected whole number, found a number"},
        FaultCase{
            "reference to nothing",
            {{"s.json", scene(R"([{"components": [{"type": "Probe", "target": "/Missing"}]}])")}},
            "s.json:/objects/0/components/0/target: reference \"/Missing\" names no object"},
        FaultCase{
            "reference to the wrong component",
            {{"s.json",
              scene(R"([{"name": "A", "components": [{"type": "Probe", "recorder": "/A"}]}])")}},
            "s.json:/objects/0/components/0/recorder: \"/A\" has no component of the type "
            "this field needs"},
        FaultCase{"unknown operation",
                  {{"s.json", scene(R"([{"name": "A", "components": [{"type": "Probe"},
                      {"type": "Button", "onClick": [{"target": "/A", "operation": "Jump"}]}]}])")}},
                  "s.json:/objects/0/components/1/onClick/0: \"/A\" has no operation \"Jump\""},
        FaultCase{"argument of the wrong kind",
                  {{"s.json", scene(R"([{"name": "A", "components": [{"type": "Probe"},
                      {"type": "Button", "onClick": [{"target": "/A", "operation": "SetNumber", "argument": "x"}]}]}])")}},
                  "s.json:/objects/0/components/1/onClick/0: Probe.SetNumber takes a whole number"},
        FaultCase{
            "required field missing",
            {{"s.json", scene(R"([{"components": [{"type": "Strict", "triple": [1, 2, 3]}]}])")}},
            "s.json:/objects/0/components/0: Strict needs \"panel\""},
        FaultCase{
            "list of the wrong length",
            {{"s.json",
              scene(
                  R"([{"name": "A", "components": [{"type": "Strict", "panel": "/A", "triple": [1]}]}])")}},
            "s.json:/objects/0/components/0/triple: \"triple\" must hold exactly 3 entries, not 1"},
        FaultCase{
            "list shorter than another",
            {{"s.json",
              scene(
                  R"([{"name": "A", "components": [{"type": "Probe", "panels": ["/A"], "values": [1, 2]}]}])")}},
            "s.json:/objects/0/components/0/panels: \"panels\" must hold at least as many "
            "entries as \"values\" (2), not 1"},
        FaultCase{"prefab that includes itself",
                  {{"a.json", R"({"format": 1, "root": {"children": [{"prefab": "b.json"}]}})"},
                   {"b.json", R"({"format": 1, "root": {"children": [{"prefab": "a.json"}]}})"},
                   {"s.json", scene(R"([{"prefab": "a.json"}])")}},
                  "b.json:/root/children/0/prefab: prefab \"a.json\" includes itself (a.json -> "
                  "b.json -> a.json)"},
        FaultCase{
            "fault inside a prefab names the prefab",
            {{"p.json", R"({"format": 1, "root": {"components": [{"type": "Probe", "flag": 1}]}})"},
             {"s.json", scene(R"([{"prefab": "p.json"}])")}},
            "p.json:/root/components/0/flag: expected true or false, found a whole number"},
        FaultCase{
            "override of a missing child",
            {{"p.json", R"({"format": 1, "root": {"name": "P"}})"},
             {"s.json", scene(R"([{"prefab": "p.json", "overrides": {"Wing#Probe": {}}}])")}},
            "s.json:/objects/0/overrides/Wing#Probe: prefab \"p.json\" has no object \"Wing\""},
        FaultCase{"path leaving the assets folder",
                  {{"s.json", scene(R"([{"prefab": "../../etc/passwd"}])")}},
                  "s.json:/objects/0/prefab: path \"../../etc/passwd\" leaves the assets folder"},
        FaultCase{"absolute path",
                  {{"s.json", scene(R"([{"prefab": "/etc/passwd"}])")}},
                  "s.json:/objects/0/prefab: path \"/etc/passwd\" leaves the assets folder"},
        FaultCase{"missing prefab file",
                  {{"s.json", scene(R"([{"prefab": "nope.json"}])")}},
                  "s.json:/objects/0/prefab: file \"nope.json\" cannot be read (No such file or "
                  "directory)"},
        FaultCase{"number too large for a double",
                  {{"s.json", R"({"format": 1, "objects": [{"position": [1e309, 0, 0]}]})"}},
                  "s.json:1:45: invalid JSON: number overflow parsing '1e309'"},
        FaultCase{"key given twice",
                  {{"s.json", scene(R"([{"name": "A", "tag": "x", "name": "B"}])")}},
                  "s.json:/objects/0/name: the key \"name\" is given twice"},
        FaultCase{"coordinate too large for a float",
                  {{"s.json", scene(R"([{"position": [1e39, 0, 0]}])")}},
                  "s.json:/objects/0/position: the numbers must be finite"},
        FaultCase{"scale 0",
                  {{"s.json", scene(R"([{"scale": [1, 0, 1]}])")}},
                  "s.json:/objects/0/scale: each scale factor must be between 0.0001 and 1000000 "
                  "(or its negative)"},
        FaultCase{"far-off waypoint",
                  {{"s.json", scene(R"([{"course": {"prefab": "r.json",
                      "waypoints": [[0, 0, 0], [0, 3e38, 0]]}}])")}},
                  "s.json:/objects/0/course/waypoints/1: each number must be between -10000000 and "
                  "10000000"},
        FaultCase{"course item name of the wrong kind",
                  {{"s.json", scene(R"([{"course": {"prefab": "r.json", "itemName": 5,
                      "waypoints": [[0, 0, 0]]}}])")}},
                  "s.json:/objects/0/course/itemName: expected text"},
        FaultCase{"unknown key in a course",
                  {{"s.json", scene(R"([{"course": {"prefab": "r.json", "waypoint": [],
                      "waypoints": [[0, 0, 0]]}}])")}},
                  "s.json:/objects/0/course/waypoint: unknown key \"waypoint\""},
        FaultCase{"too many waypoints",
                  {{"s.json", scene(R"([{"course": {"prefab": "r.json", "waypoints": )" +
                                    waypoints(1001) + "}}]")}},
                  "s.json:/objects/0/course/waypoints: a course has at most 1000 waypoints, not "
                  "1001"},
        FaultCase{"unknown key in an override of an object",
                  {{"p.json", R"({"format": 1, "root": {"children": [{"name": "Wing"}]}})"},
                   {"s.json",
                    scene(R"([{"prefab": "p.json", "overrides": {"Wing": {"actve": false}}}])")}},
                  "s.json:/objects/0/overrides/Wing/actve: unknown key \"actve\""},
        FaultCase{"unknown key at a scene's top level",
                  {{"s.json", R"({"format": 1, "objcts": [], "objects": []})"}},
                  "s.json:/objcts: unknown key \"objcts\""},
        FaultCase{"unknown key at a prefab's top level",
                  {{"p.json", R"({"format": 1, "root": {}, "rot": {}})"},
                   {"s.json", scene(R"([{"prefab": "p.json"}])")}},
                  "p.json:/rot: unknown key \"rot\""},
        FaultCase{"click argument out of the integer's range",
                  {{"s.json", scene(R"([{"name": "A", "components": [{"type": "Probe"},
                      {"type": "Button", "onClick": [{"target": "/A", "operation": "SetNumber", "argument": 4294967296}]}]}])")}},
                  "s.json:/objects/0/components/1/onClick/0: Probe.SetNumber takes a whole number"},
        FaultCase{"prefab chain nested too deep", prefabChain(60),
                  "p49.json:/root/children/0: objects and prefabs are nested deeper than 100 "
                  "levels"},
        FaultCase{"prefab fan-out builds too many objects", prefabFan(6, 10),
                  "f4.json:/root/children/8: the scene builds more than 50000 objects"},
        FaultCase{
            "nesting too deep",
            {{"s.json", R"({"format": 1, "objects": [{"name": "A", "comment": )" + kDeep + "}]}"}},
            "s.json:1:305: nested deeper than 256 levels"}));

// Each row is a complete scenes.json with one fault. A duplicate index is reported at the second
// entry that uses it, and 2^32 must be refused rather than wrap to 0, which would be a valid
// index.
TEST(SceneFile, BuildListFaults) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"format": 1, "scenes": [{"name": "A", "index": 0, "file": "a.json"},
          {"name": "B", "index": 0, "file": "b.json"}]})",
       "scenes.json:/scenes/1/index: build index 0 is used twice"},
      {R"({"format": 1, "scenes": [{"name": "A", "index": 4294967296, "file": "a.json"}]})",
       "scenes.json:/scenes/0/index: a build index is a whole number from 0 to 2147483647"},
      {R"({"format": 1, "scenes": [{"name": "A", "index": 0, "file": "a.json", "flie": "b"}]})",
       "scenes.json:/scenes/0/flie: unknown key \"flie\""},
      {R"({"format": 1, "scenes": [], "scene": []})", "scenes.json:/scene: unknown key \"scene\""},
  };
  for (const auto& [text, error] : cases) {
    // A new world for each row keeps the indices of one list from clashing with those of another.
    World world;
    SceneFolder folder(std::map<std::string, std::string>{{"scenes.json", text}});
    // readBuildList looks for scenes.json in the assets folder, so the folder has to be set first.
    world.scenes().setAssets(folder.path());
    // The JSON text is added to a failure because the loop gives the rows no names of their own.
    EXPECT_EQ(world.scenes().readBuildList(), error) << text;
  }
}

}  // namespace
}  // namespace aloft::test
