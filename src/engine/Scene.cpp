/*
 * Gives a scene the director's design size when it is built, and can wrap a content node in one.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace mirvo {

Scene::Scene() {
    setContentSize(Director::kDesignSize);
}

Handle<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Handle<Scene> Scene::containing(Handle<Node> content) {
    auto scene = create();
    scene->addChild(std::move(content));
    return scene;
}

} // namespace mirvo
