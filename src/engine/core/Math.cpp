/*
 * Carries out the heavier vector, quaternion, matrix, bounds and random operations. Rotations pass
 * through two local helpers: TRS and eulerAngles expand a quaternion into matrix rows, and
 * LookRotation builds three axes and converts them back. Public angles are in degrees and become
 * radians just before the trigonometry. Random draws share one generator, so results depend on the
 * order of calls as well as the seed.
 */
#include "engine/core/Math.h"

#include <random>
#include <sstream>

// Moves like a critically damped spring. `velocity` carries the state, so the caller must pass the
// same variable each frame. From rest at 0 towards 10, with smoothTime 1, deltaTime 0.5 and a high
// maxSpeed, the result is about 2.63 and the velocity about 7.37.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x: at x = 1 it gives 0.3683 against 0.3679.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: maxSpeed 10 with smoothTime 0.5 chases a point at most 5
    // away.
    change = Clamp(change, -maxChange, maxChange);
    float adjustedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = adjustedTarget + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.f ? (output - target) / deltaTime : 0.f;
    }
    return output;
}

// `n` needn't be unit length because its squared length is divided out: (3, 4, 0) onto (2, 0, 0)
// gives 6 / 4 of n, which is (3, 0, 0).
Vector3 Vector3::Project(const Vector3& v, const Vector3& n) {
    float d = Dot(n, n);
    if (d < Mathf::Epsilon) return {};
    return n * (Dot(v, n) / d);
}

float Vector3::Angle(const Vector3& a, const Vector3& b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = Mathf::Clamp(Dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
    float angle = Angle(a, b);
    // The axis only decides the sign; the size is still the full angle between a and b, and a zero
    // here counts as positive.
    float s = Dot(axis, Cross(a, b));
    return s < 0.f ? -angle : angle;
}

Vector3 Vector3::MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist < Mathf::Epsilon) return target;
    return cur + d / dist * maxDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float m = v.magnitude();
    if (m <= maxLength || m < Mathf::Epsilon) return v;
    return v / m * maxLength;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

std::string ToString(const Vector3& v) {
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(2);
    os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return os.str();
}

// --- Quaternion ---------------------------------------------------------------

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() < Mathf::Epsilon) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Applied to a vector: Z first, then X, then Y (q = qy * qx * qz).
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
// Rotation matrix rows from a unit quaternion.
void ToMatrix(const Quaternion& q, float r[3][3]) {
    // These formulas hold only for unit length, so both callers normalize first.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0][0] = 1 - 2 * (yy + zz); r[0][1] = 2 * (xy - wz);     r[0][2] = 2 * (xz + wy);
    r[1][0] = 2 * (xy + wz);     r[1][1] = 1 - 2 * (xx + zz); r[1][2] = 2 * (yz - wx);
    r[2][0] = 2 * (xz - wy);     r[2][1] = 2 * (yz + wx);     r[2][2] = 1 - 2 * (xx + yy);
}

Quaternion FromMatrix(const float r[3][3]) {
    Quaternion q;
    float trace = r[0][0] + r[1][1] + r[2][2];
    // Each branch first solves for a component well away from zero, because `s` is four times that
    // component and divides the others. The identity has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q.w = 0.25f * s;
        q.x = (r[2][1] - r[1][2]) / s;
        q.y = (r[0][2] - r[2][0]) / s;
        q.z = (r[1][0] - r[0][1]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        float s = std::sqrt(1.f + r[0][0] - r[1][1] - r[2][2]) * 2.f;
        q.w = (r[2][1] - r[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (r[0][1] + r[1][0]) / s;
        q.z = (r[0][2] + r[2][0]) / s;
    } else if (r[1][1] > r[2][2]) {
        float s = std::sqrt(1.f + r[1][1] - r[0][0] - r[2][2]) * 2.f;
        q.w = (r[0][2] - r[2][0]) / s;
        q.x = (r[0][1] + r[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (r[1][2] + r[2][1]) / s;
    } else {
        float s = std::sqrt(1.f + r[2][2] - r[0][0] - r[1][1]) * 2.f;
        q.w = (r[1][0] - r[0][1]) / s;
        q.x = (r[0][2] + r[2][0]) / s;
        q.y = (r[1][2] + r[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}

// Brings an angle into 0 up to 360: -90 becomes 270. Values within 0.0005 of a full turn become 0,
// so noise such as -0.0001 doesn't read as 359.9999.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 359.9995f) d = 0.f;
    return d;
}
}  // namespace

// The angles rebuild the same rotation but may differ from those given to Euler: asin keeps pitch
// within 90 degrees of level, so Euler(100, 0, 0) comes back as (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    float r[3][3];
    ToMatrix(normalized(), r);
    // R = Ry * Rx * Rz: r[1][2] = -sin(x), r[0][2] = sin(y)cos(x), r[2][2] = cos(y)cos(x),
    // r[1][0] = cos(x)sin(z), r[1][1] = cos(x)cos(z).
    float sx = Mathf::Clamp(-r[1][2], -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r[0][2], r[2][2]);
        ez = std::atan2(r[1][0], r[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        ey = std::atan2(-r[2][0], r[0][0]);
        // With pitch at 90 only yaw minus roll matters: yaw 50 with roll 20 comes out as yaw 30
        // and roll 0.
        ez = 0.f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < Mathf::Epsilon) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-8f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed rather than taken from `up`, so the axes are perpendicular even when `up` leans
    // towards `forward`.
    Vector3 u = Vector3::Cross(f, r);
    float m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return FromMatrix(m);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    if (d <= -1.f + 1e-6f) {
        // Opposite directions would make the formula below a zero quaternion, so this takes a half
        // turn about a perpendicular axis, with a second try when `a` lies along right.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (cross, 1 + dot) is a multiple of the half-angle quaternion, so normalizing finishes it:
    // right to up gives (0, 0, 1, 1) before scaling, a 90 degree turn about z.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value, which keeps results within 0 to
    // 180. Differences under roughly 0.16 degrees then count as 0.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    if (cosom < 0) {
        cosom = -cosom;
        // Negating b keeps its rotation but makes the blend take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sin(omega) is close to zero, so plain linear weights replace the
    // division.
    if (1.f - cosom > 1e-5f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.f - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0 ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports tiny differences as 0, so this both finishes the turn and guards the division.
    // With 90 degrees left and a limit of 30, t is 1/3.
    if (angle < 1e-4f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// --- Matrix4x4 ----------------------------------------------------------------

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    float r[3][3];
    ToMatrix(q.normalized(), r);
    Matrix4x4 out;
    // Scaling the columns makes scale apply first, then rotation, then translation: (1, 0, 0) with
    // scale 2, 90 degrees about y and offset (5, 0, 0) lands at (5, 0, -2).
    for (int row = 0; row < 3; ++row) {
        out.at(row, 0) = r[row][0] * s.x;
        out.at(row, 1) = r[row][1] * s.y;
        out.at(row, 2) = r[row][2] * s.z;
        out.at(row, 3) = t[row];
    }
    out.at(3, 0) = out.at(3, 1) = out.at(3, 2) = 0.f;
    out.at(3, 3) = 1.f;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 p;
    float f = 1.f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    for (float& v : p.m) v = 0.f;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    // After the divide by w, which equals z, depth runs from -1 at zNear to 1 at zFar: with planes
    // 1 and 3, z = 3 gives (2 * 3 - 3) / 3 = 1.
    p.at(2, 2) = (zFar + zNear) / (zFar - zNear);
    p.at(2, 3) = -2.f * zFar * zNear / (zFar - zNear);
    p.at(3, 2) = 1.f;
    return p;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    // Each range maps onto -1 to 1: l = 0 and r = 800 give scale 0.0025 and offset -1.
    o.at(0, 0) = 2.f / (r - l);
    o.at(1, 1) = 2.f / (t - b);
    o.at(2, 2) = 2.f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

// The right-hand matrix acts on a vector first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.f};
    // A w near zero is replaced by 1 to avoid dividing by it.
    float w = std::fabs(v.w) > 1e-12f ? v.w : 1.f;
    return {v.x / w, v.y / w, v.z / w};
}

// Leaves out the divide, so it suits matrices whose last row is 0, 0, 0, 1, such as those from
// TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = at(c, r);
    return t;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan with partial pivoting; singular matrices give identity.
    double a[4][8];
    // The identity sits beside the matrix; the row steps that turn the left half into identity
    // turn the right half into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = (r == c) ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        // Taking the largest entry left in the column limits rounding error and steps past a zero
        // on the diagonal.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12) return identity();
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double inv = 1.0 / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = a[r][c];
            if (f == 0.0) continue;
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = static_cast<float>(a[r][c + 4]);
    return out;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// On one axis, a box from -1 to 1 that takes in 3 ends with centre 1 and extent 2.
void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// --- Random -------------------------------------------------------------------

namespace {
std::mt19937& Rng() {
    // The fixed seed makes every run draw the same sequence until InitState changes it.
    static std::mt19937 rng(12345u);
    return rng;
}
}  // namespace

void Random::InitState(uint32_t seed) { Rng().seed(seed); }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // The distribution leaves out its upper end, so nudging it up by one float lets max itself
    // come out.
    return std::uniform_real_distribution<float>(min, std::nextafter(max, INFINITY))(Rng());
}

int Random::Range(int min, int max) {
    // max is excluded: (0, 3) yields 0, 1 or 2. An empty range returns min without advancing the
    // generator.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Rng());
}

float Random::value() { return Range(0.f, 1.f); }

Vector3 Random::insideUnitSphere() {
    // Drawing from the enclosing cube until a point falls inside keeps the spread even. The sphere
    // fills about 52% of the cube, so two tries are typical, and the number of draws used varies.
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}
