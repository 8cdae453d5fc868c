#include "engine/ui/Image.h"

#include "engine/ui/UITestSupport.h"

namespace {

// Sums the area of a mesh and its centroid (local units).
struct Coverage {
    float area = 0.f;
    Vector2 centroid;
};
Coverage Measure(const UIMesh& mesh) {
    Coverage c;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 d = mesh.vertices[mesh.indices[i + 2]].position;
        float area = std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
        c.area += area;
        c.centroid += (a + b + d) * (area / 3.f);
    }
    if (c.area > 0.f) c.centroid = c.centroid / c.area;
    return c;
}

class UIImage : public UITest {
protected:
    UIImage() {
        canvas = UI::CreateCanvas("Canvas");
        image = UI::CreateFilledImage("Fill", canvas->transform(), Color::white(), FillMethod::Horizontal);
        image->rectTransform()->Place({0.5f, 0.5f}, {}, {200.f, 200.f});
    }
    Coverage Fill(FillMethod method, int origin, float amount, bool clockwise = true) {
        image->fillMethod = method;
        image->fillOrigin = origin;
        image->fillAmount = amount;
        image->fillClockwise = clockwise;
        UIMesh mesh;
        image->PopulateMesh(mesh, {image->rectTransform()->rect(), 1.f});
        return Measure(mesh);
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

}  // namespace

// Filled geometry covers fillAmount of the square, on the side its origin names:
// bars from an edge, rings sweeping from their origin (clockwise unless told).
TEST_F(UIImage, FillAmountsCoverTheRightShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        Vector2 centroidSign;  // which quadrant the filled part leans to (0: centred on that axis)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, true, {-1, 0}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.5f, true, {1, 0}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.3f, true, {0, -1}},
        {FillMethod::Vertical, FillOrigin::Top, 0.75f, true, {0, 1}},
        // From the top, clockwise: an eighth is the wedge up to the top-right corner.
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.125f, true, {1, 1}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.25f, true, {1, 1}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.5f, true, {1, 0}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.5f, false, {-1, 0}},
        // From six o'clock clockwise through nine and twelve to three.
        {FillMethod::Radial360, FillOrigin::RadialBottom, 0.75f, true, {-1, 1}},
        {FillMethod::Radial360, FillOrigin::RadialLeft, 0.5f, true, {0, 1}},
        {FillMethod::Radial360, FillOrigin::RadialRight, 0.375f, true, {1, -1}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 1.f, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount << (c.clockwise ? " cw" : " ccw"));
        Coverage cov = Fill(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(cov.area, 200.f * 200.f * c.amount, 1.f);
        for (int axis = 0; axis < 2; ++axis) {
            float got = axis == 0 ? cov.centroid.x : cov.centroid.y;
            float sign = axis == 0 ? c.centroidSign.x : c.centroidSign.y;
            if (sign == 0.f)
                EXPECT_NEAR(got, 0.f, 0.5f) << "axis " << axis;
            else
                EXPECT_GT(got * sign, 5.f) << "axis " << axis;
        }
    }
    EXPECT_EQ(Fill(FillMethod::Radial360, FillOrigin::RadialTop, 0.f).area, 0.f);
    EXPECT_EQ(Fill(FillMethod::Horizontal, FillOrigin::Left, -1.f).area, 0.f);
    EXPECT_NEAR(Fill(FillMethod::Horizontal, FillOrigin::Left, 7.f).area, 40000.f, 1e-2f);
}

// A half-filled bar draws its left half in its colour and nothing on the right:
// the draw data carries the fill through to pixels.
TEST_F(UIImage, HalfFilledBarDrawsHalf) {
    image->color = Color::Hex(0xff8000);
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    SetScreen(1280, 720);
    Pixels px = Rasterise(Draw(1280, 720), 1280, 720);
    Rect r = image->rectTransform()->screenRect();
    EXPECT_TRUE(Near(px.At(r.center() - Vector2{r.width * 0.25f, 0.f}), Color::Hex(0xff8000)));
    EXPECT_TRUE(Near(px.At(r.center() + Vector2{r.width * 0.25f, 0.f}), Color::black()));
}

// A nine-sliced panel keeps its corner size at any rectangle size and shrinks the
// corners only when the rectangle is smaller than both of them together.
TEST_F(UIImage, SlicedPanelsKeepTheirCorners) {
    image->type = ImageType::Sliced;
    image->sprite = Sprites::RoundedRect(20);
    auto xs = [&](Vector2 size) {
        image->rectTransform()->SetSizeDelta(size);
        UIMesh mesh;
        image->PopulateMesh(mesh, {image->rectTransform()->rect(), 1.f});
        std::vector<float> out;
        for (int i = 0; i < 4; ++i) out.push_back(mesh.vertices[i].position.x);
        return out;
    };
    EXPECT_EQ(xs({400.f, 100.f}), (std::vector<float>{-200.f, -180.f, 180.f, 200.f}));
    EXPECT_EQ(xs({1000.f, 100.f}), (std::vector<float>{-500.f, -480.f, 480.f, 500.f}));
    EXPECT_EQ(xs({20.f, 100.f}), (std::vector<float>{-10.f, 0.f, 0.f, 10.f}));
}
