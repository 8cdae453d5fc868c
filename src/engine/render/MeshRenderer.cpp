/*
 * Lists a renderer with the render world while it is enabled, manages its materials and works out
 * its world-space bounds. Each material slot has a flag in a parallel list, true once the slot
 * holds this renderer's own copy. Setters store shared materials and clear flags, while the
 * non-const getters clone on first access, so both lists must keep the same length.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() { RenderWorld::Remove(RenderWorld::Instance().renderers, this); }

void MeshRenderer::OnEnable() { RenderWorld::Add(RenderWorld::Instance().renderers, this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().renderers, this); }

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Sized after the move, from the new list, so every slot starts out as shared.
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
    // Once the copy replaces it, a pointer taken earlier from sharedMaterial() no longer affects
    // this renderer.
    if (!instanced_[0] && materials_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        instanced_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (instanced_[i] || !materials_[i]) continue;
        materials_[i] = std::make_shared<Material>(*materials_[i]);
        instanced_[i] = true;
    }
    return materials_;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh_) return {transform()->position(), {}};
    const Bounds& local = mesh_->bounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Signed matrix terms could cancel in the extents, hence the absolute values below: a unit box
    // turned 45° about Y gets an X extent of 0.5 × 0.707 + 0.5 × 0.707 = 0.707.
    Bounds out{m.MultiplyPoint3x4(local.center), {}};
    // Extents of a transformed box: |M| applied to the local extents.
    for (int row = 0; row < 3; ++row)
        out.extents[row] = std::fabs(m.at(row, 0)) * local.extents.x + std::fabs(m.at(row, 1)) * local.extents.y +
                           std::fabs(m.at(row, 2)) * local.extents.z;
    return out;
}
