/*
 * Holds vertex components and the triangle strips that index them, checking sizes and ranges on
 * the way in so that later reads can index directly. Bytes and shorts share one 16-bit store, with
 * the declared component size deciding which accessors are allowed. A vertex buffer ties several
 * such arrays together and compares their vertex counts as each is attached. Strips are checked
 * first, then flattened into indices, and last expanded into separate triangles.
 */
#include "m3g/vertex_data.h"

#include <algorithm>

#include "m3g/animation.h"
#include "m3g/appearance.h"

namespace brevanic::m3g {

VertexArray::VertexArray(int vertices, int components, int componentSize)
    : Object3D(ClassIndex::kVertexArray), vertices_(vertices), components_(components),
      size_(componentSize) {
  require(vertices >= 1 && vertices <= 65535);
  require(components >= 2 && components <= 4);
  require(componentSize == 1 || componentSize == 2);
  // Allocated only after the checks, as a negative count turned into size_t would ask for a huge
  // block.
  data_.assign(static_cast<std::size_t>(vertices) * components, 0);
}

void VertexArray::checkRange(int first, int count, std::size_t length, int size) const {
  require(size == size_, ErrorIndex::kIllegalState);
  // Subtracting avoids the overflow that first + count could cause. With 10 vertices and a count
  // of 4, first may be at most 6; a count above 10 makes the right side negative and fails for any
  // first. A count of 0 is allowed, even at first = 10.
  require(count >= 0 && first >= 0 && first <= vertices_ - count);
  require(length >= static_cast<std::size_t>(count) * components_);
}

void VertexArray::setShorts(int first, int count, const std::int16_t* values, std::size_t length) {
  requireObject(values);
  checkRange(first, count, length, 2);
  std::copy(values, values + static_cast<std::size_t>(count) * components_,
            data_.begin() + static_cast<std::size_t>(first) * components_);
  // Every accepted write changes the version, even one of 0 vertices, so data derived from the
  // array can be recognised as stale.
  ++version_;
}

void VertexArray::setBytes(int first, int count, const std::int8_t* values, std::size_t length) {
  requireObject(values);
  checkRange(first, count, length, 1);
  std::copy(values, values + static_cast<std::size_t>(count) * components_,
            data_.begin() + static_cast<std::size_t>(first) * components_);
  ++version_;
}

void VertexArray::getShorts(int first, int count, std::int16_t* values, std::size_t length) const {
  requireObject(values);
  checkRange(first, count, length, 2);
  auto begin = data_.begin() + static_cast<std::size_t>(first) * components_;
  std::copy(begin, begin + static_cast<std::size_t>(count) * components_, values);
}

void VertexArray::getBytes(int first, int count, std::int8_t* values, std::size_t length) const {
  requireObject(values);
  checkRange(first, count, length, 1);
  auto begin = data_.begin() + static_cast<std::size_t>(first) * components_;
  // Narrowing loses nothing: an array of component size 1 holds only zeros or values that came in
  // as signed bytes.
  for (std::size_t i = 0; i < static_cast<std::size_t>(count) * components_; ++i)
    values[i] = static_cast<std::int8_t>(begin[i]);
}

int VertexBuffer::vertexCount() const {
  for (const VertexArray* a : {positions_.get(), normals_.get(), colors_.get(),
                               texCoords_[0].get(), texCoords_[1].get()})
    if (a != nullptr) return a->vertexCount();
  return 0;
}

// The array about to be replaced is left out, so a lone array can give way to one of another size:
// with only positions of 8 vertices set, positions of 12 pass but normals of 12 fail. Null passes,
// as it detaches an array.
void VertexBuffer::checkCount(const VertexArray* array, const VertexArray* replaced) const {
  if (array == nullptr) return;
  for (const VertexArray* a : {positions_.get(), normals_.get(), colors_.get(),
                               texCoords_[0].get(), texCoords_[1].get()})
    if (a != nullptr && a != replaced) require(a->vertexCount() == array->vertexCount());
}

void VertexBuffer::setPositions(VertexArray* array, float scale, const float* bias) {
  if (array != nullptr) {
    require(array->componentCount() == 3);
    requireObject(bias);
  }
  // All checks come before the first assignment, so a rejected array leaves the buffer as it was.
  // Null detaches the positions and resets scale to 1 and bias to 0.
  checkCount(array, positions_.get());
  positions_ = array;
  positionScale = array != nullptr ? scale : 1;
  for (int i = 0; i < 3; ++i) positionBias[i] = array != nullptr ? bias[i] : 0;
}

void VertexBuffer::setNormals(VertexArray* array) {
  if (array != nullptr) require(array->componentCount() == 3);
  checkCount(array, normals_.get());
  normals_ = array;
}

void VertexBuffer::setColors(VertexArray* array) {
  if (array != nullptr)
    require(array->componentSize() == 1 &&
            (array->componentCount() == 3 || array->componentCount() == 4));
  checkCount(array, colors_.get());
  colors_ = array;
}

void VertexBuffer::setTexCoords(int unit, VertexArray* array, float scale, const float* bias) {
  require(unit >= 0 && unit < kTextureUnits, ErrorIndex::kIndexOutOfBounds);
  if (array != nullptr) require(array->componentCount() == 2 || array->componentCount() == 3);
  checkCount(array, texCoords_[unit].get());
  texCoords_[unit] = array;
  texScale[unit] = array != nullptr ? scale : 1;
  // Unlike for positions, a null bias is accepted and means 0. Otherwise three floats are read,
  // even for two-component coordinates.
  for (int i = 0; i < 3; ++i) texBias[unit][i] = array != nullptr && bias ? bias[i] : 0;
}

void VertexBuffer::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  // Slots with no array add a null entry to the list.
  out.push_back(positions_.get());
  out.push_back(normals_.get());
  out.push_back(colors_.get());
  for (const auto& t : texCoords_) out.push_back(t.get());
}

bool VertexBuffer::isAnimatable(int property) const {
  return property == kPropColor || property == kPropAlpha;
}

bool VertexBuffer::applyAnimatedValue(int property, const float* v, int count) {
  if (property == kPropAlpha) {
    // The colour is packed as 0xAARRGGBB, so alpha replaces the top byte and keeps the rest; the
    // colour case below does the reverse.
    defaultColor = (defaultColor & 0x00FFFFFF) | unitToByte(v[0]) << 24;
    return true;
  }
  if (property == kPropColor && count >= 3) {
    defaultColor = (defaultColor & 0xFF000000) | unitToByte(v[0]) << 16 | unitToByte(v[1]) << 8 |
                   unitToByte(v[2]);
    return true;
  }
  return false;
}

std::size_t IndexBuffer::checkStrips(const std::int32_t* lengths, std::size_t strips) {
  requireObject(lengths);
  require(strips > 0);
  std::size_t total = 0;
  for (std::size_t i = 0; i < strips; ++i) {
    // The lower bound is one triangle. Checking the sign here also keeps a negative length from
    // wrapping when added to the unsigned total.
    require(lengths[i] >= 3 && lengths[i] <= 65536);
    total += lengths[i];
  }
  require(total <= 65536);
  // The lengths are stored as a side effect, and buildTriangles() depends on them, so this check
  // must run before it.
  strips_.assign(lengths, lengths + strips);
  return total;
}

IndexBuffer::IndexBuffer(int firstIndex, const std::int32_t* lengths, std::size_t strips)
    : Object3D(ClassIndex::kTriangleStripArray) {
  const std::size_t total = checkStrips(lengths, strips);
  // Keeps the last index within 65535: a first index of 65530 allows a total of 6, giving 65530 to
  // 65535.
  require(firstIndex >= 0 && static_cast<std::size_t>(firstIndex) + total <= 65536);
  for (std::size_t i = 0; i < total; ++i) indices_.push_back(firstIndex + static_cast<int>(i));
  buildTriangles();
}

IndexBuffer::IndexBuffer(const std::int32_t* indices, std::size_t indexLength,
                         const std::int32_t* lengths, std::size_t strips)
    : Object3D(ClassIndex::kTriangleStripArray) {
  requireObject(indices);
  const std::size_t total = checkStrips(lengths, strips);
  // Surplus indices are allowed, but are neither checked nor stored.
  require(indexLength >= total);
  for (std::size_t i = 0; i < total; ++i) {
    require(indices[i] >= 0 && indices[i] <= 65535);
    indices_.push_back(indices[i]);
  }
  buildTriangles();
}

void IndexBuffer::buildTriangles() {
  std::size_t at = 0;
  for (std::int32_t length : strips_) {
    // A strip of n indices yields n - 2 triangles. Odd ones swap their first two corners to keep
    // the winding of the even ones: 0 1 2 3 4 becomes (0,1,2), (2,1,3), (2,3,4). k restarts with
    // each strip, so the parity does too, and no triangle spans two strips.
    for (std::int32_t k = 0; k + 2 < length; ++k) {
      const std::int32_t a = indices_[at + k], b = indices_[at + k + 1], c = indices_[at + k + 2];
      if (k % 2 == 0) {
        triangles_.insert(triangles_.end(), {a, b, c});
      } else {
        triangles_.insert(triangles_.end(), {b, a, c});
      }
    }
    at += length;
  }
  for (std::int32_t i : indices_) maxIndex_ = std::max(maxIndex_, i);
}

}  // namespace brevanic::m3g
