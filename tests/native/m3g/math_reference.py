#!/usr/bin/env python3
"""numpy's answers for the engine's math test (math_test.cpp): one line of numbers per case.

1. the composite T R S M of a transformable, row-major;
2. its inverse;
3. slerp of two axis-angle quaternions at t = 0.3 (x y z w);
4. the distance along a ray to a triangle, and the hit's barycentric u and v."""
import numpy as np


def axis_angle(deg, axis):
    axis = np.array(axis, dtype=float)
    axis /= np.linalg.norm(axis)
    half = np.radians(deg) / 2
    return np.concatenate([axis * np.sin(half), [np.cos(half)]])


def rotation(q):
    x, y, z, w = q / np.linalg.norm(q)
    return np.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 0],
        [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 0],
        [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), 0],
        [0, 0, 0, 1]])


T = np.eye(4)
T[:3, 3] = [1, 2, 3]
R = rotation(axis_angle(30, [1, 1, 0]))
S = np.diag([2, 0.5, 1, 1])
M = np.array([[1, 0.2, 0, 0.5], [0, 1, 0.3, 0], [0.1, 0, 1, -1], [0, 0, 0, 1]])
C = T @ R @ S @ M
print(" ".join("%.7g" % v for v in C.flatten()))
print(" ".join("%.7g" % v for v in np.linalg.inv(C).flatten()))

a, b = axis_angle(20, [0, 0, 1]), axis_angle(140, [0, 1, 1])
if a @ b < 0:
    b = -b
theta = np.arccos(np.clip(a @ b, -1, 1))
q = (np.sin(0.7 * theta) * a + np.sin(0.3 * theta) * b) / np.sin(theta)
print(" ".join("%.7g" % v for v in q / np.linalg.norm(q)))

p0, p1, p2 = np.array([-1.0, -1, -5]), np.array([2.0, -1, -5]), np.array([0.0, 2, -4])
o, d = np.array([0.2, 0.1, 1]), np.array([0.01, -0.02, -1])
# o + t d = p0 + u (p1 - p0) + v (p2 - p0)
t, u, v = np.linalg.solve(np.column_stack([d, p0 - p1, p0 - p2]), p0 - o)
print("%.7g %.7g %.7g" % (t, u, v))
