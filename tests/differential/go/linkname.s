// An assembly file lets skip.go declare a function without a body (go:linkname).
