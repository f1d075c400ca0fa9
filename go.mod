module github.com/quelm-project/quelm-chaos

go 1.19
