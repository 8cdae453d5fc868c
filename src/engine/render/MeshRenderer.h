#pragma once
// Draws a mesh with one material per sub-mesh at its object's transform.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    // --- Mesh ----------------------------------------------------------------------
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // --- Materials -----------------------------------------------------------------------
    // The first material as shared with other renderers (changing it changes them all).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on first use, so one
    // object's scrolling texture or glow leaves the others alone.
    std::shared_ptr<Material> material();
    // Own copies of every material (made on first use, like material()).
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // --- Shadows -----------------------------------------------------------------------------
    // Casts into the sun's shadow map.
    bool castShadows = true;
    // Darkens where the sun's shadow falls on it.
    bool receiveShadows = true;

    // --- Queries -----------------------------------------------------------------------------
    // World-space box around the mesh at the transform's current pose.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
};
