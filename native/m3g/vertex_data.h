// Vertex data: VertexArray (1-65535 vertices of 2-4 byte or short components),
// VertexBuffer (positions, normals, colours and texture coordinates with scale and bias)
// and the triangle strips that index them.
#pragma once

#include <cstdint>
#include <vector>

#include "m3g/object3d.h"

namespace brevanic::m3g {

class VertexArray : public Object3D {
 public:
  VertexArray(int vertices, int components, int componentSize);
  Object3D* duplicate() const override { return new VertexArray(*this); }

  int vertexCount() const { return vertices_; }
  int componentCount() const { return components_; }
  int componentSize() const { return size_; }
  // Reads and writes `count` vertices from `first`; values hold count * components entries.
  void setShorts(int first, int count, const std::int16_t* values, std::size_t length);
  void setBytes(int first, int count, const std::int8_t* values, std::size_t length);
  void getShorts(int first, int count, std::int16_t* values, std::size_t length) const;
  void getBytes(int first, int count, std::int8_t* values, std::size_t length) const;
  // Component c of vertex v as an integer.
  int component(int v, int c) const { return data_[static_cast<std::size_t>(v) * components_ + c]; }
  unsigned version() const { return version_; }

 private:
  void checkRange(int first, int count, std::size_t length, int size) const;
  int vertices_, components_, size_;
  std::vector<std::int16_t> data_;
  unsigned version_ = 0;
};

class VertexBuffer : public Object3D {
 public:
  static constexpr int kTextureUnits = 2;
  VertexBuffer() : Object3D(ClassIndex::kVertexBuffer) {}
  Object3D* duplicate() const override { return new VertexBuffer(*this); }
  void references(std::vector<Object3D*>& out) const override;
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  // Number of vertices: that of the arrays set, 0 with none.
  int vertexCount() const;
  void setPositions(VertexArray* array, float scale, const float* bias);
  void setNormals(VertexArray* array);
  void setColors(VertexArray* array);
  void setTexCoords(int unit, VertexArray* array, float scale, const float* bias);

  VertexArray* positions() const { return positions_.get(); }
  VertexArray* normals() const { return normals_.get(); }
  VertexArray* colors() const { return colors_.get(); }
  VertexArray* texCoords(int unit) const { return texCoords_[unit].get(); }
  float positionScale = 1, positionBias[3] = {0, 0, 0};
  float texScale[kTextureUnits] = {1, 1};
  float texBias[kTextureUnits][3] = {{0, 0, 0}, {0, 0, 0}};
  std::uint32_t defaultColor = 0xFFFFFFFF;

 private:
  void checkCount(const VertexArray* array, const VertexArray* replaced) const;
  Ref<VertexArray> positions_, normals_, colors_;
  Ref<VertexArray> texCoords_[kTextureUnits];
};

// Triangle strips: indices implicit (first, first + 1, ...) or explicit.
class IndexBuffer : public Object3D {
 public:
  IndexBuffer(int firstIndex, const std::int32_t* stripLengths, std::size_t strips);
  IndexBuffer(const std::int32_t* indices, std::size_t indexLength,
              const std::int32_t* stripLengths, std::size_t strips);
  Object3D* duplicate() const override { return new IndexBuffer(*this); }

  // Every index of the strips in order; triangles() the three indices of each triangle,
  // the winding of odd triangles already swapped.
  const std::vector<std::int32_t>& indices() const { return indices_; }
  const std::vector<std::int32_t>& stripLengths() const { return strips_; }
  int indexCount() const { return static_cast<int>(indices_.size()); }
  const std::vector<std::int32_t>& triangles() const { return triangles_; }
  int maxIndex() const { return maxIndex_; }

 private:
  std::size_t checkStrips(const std::int32_t* stripLengths, std::size_t strips);
  void buildTriangles();
  std::vector<std::int32_t> indices_, strips_, triangles_;
  int maxIndex_ = -1;
};

}  // namespace brevanic::m3g
