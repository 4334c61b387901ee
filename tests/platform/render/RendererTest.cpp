/*
 * Proves that instances of one template own separate material settings while sharing the mesh and
 * textures behind them. It makes two copies, alters the first one's material, then compares the
 * second copy and a third made afterwards with the values the template set.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Color;
using platform::SkinnedMeshRenderer;

namespace {

TEST(SkinnedMeshRenderer, EachInstanceOfATemplateTintsItsOwnMaterial) {
    testing_support::TestWorld tw;
    const auto skin = std::make_shared<const platform::Texture>(platform::Texture{"skin0", 64, 64});
    const auto other =
        std::make_shared<const platform::Texture>(platform::Texture{"skin1", 64, 64});
    const auto mesh = std::make_shared<const platform::Mesh>(platform::Mesh{"Rex"});
    const Color body{0.6f, 0.5f, 0.4f, 1.f};
    // The mesh sits on a child, as a dinosaur's body does under its root.
    const platform::Template dino{"Dino", [&](platform::GameObject& root) {
                                      // The lambda captures by reference, so mesh, skin and body
                                      // have to outlive the template's last use.
                                      auto& child = tw->CreateObject("Body", &root.transform());
                                      auto& r = child.AddComponent<SkinnedMeshRenderer>();
                                      r.sharedMesh = mesh;
                                      r.material.color = body;
                                      r.material.mainTexture = skin;
                                  }};
    auto a = tw->Instantiate(dino);
    auto b = tw->Instantiate(dino);
    // One lookup goes through the base type and the next through the derived one, so the search
    // has to match by base class too.
    auto* ra = a->GetComponentInChildren<platform::Renderer>();
    auto* rb = b->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(ra && rb);
    ASSERT_NE(ra, rb);

    ra->material.color = Color::red;  // the starving tint on one dinosaur
    // Swaps the pointer in this material; the texture it pointed to is const and stays as it was.
    ra->material.mainTexture = other;
    EXPECT_EQ(rb->material.color, body);
    EXPECT_EQ(rb->material.mainTexture, skin);
    auto c = tw->Instantiate(dino);
    EXPECT_EQ(c->GetComponentInChildren<SkinnedMeshRenderer>()->material.color, body)
        << "a later instance starts from the template, not from a tinted one";
    // Assets stay shared; only the settings are per renderer.
    EXPECT_EQ(rb->sharedMesh, mesh);
    EXPECT_EQ(ra->material.mainTexture->name, "skin1");
}

}  // namespace
